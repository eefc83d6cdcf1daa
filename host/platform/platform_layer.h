#pragma once

#include <string>
#include <vector>

// Process-level set-up that only some systems need. On Windows this attaches the console, initialises COM
// and reads the wide-character command line; elsewhere Qt plays those roles and the calls are light.
namespace quillmere::host::platform {

// Output goes to the console of a parent process, or to a new console when running under a debugger.
void attachConsole();

// Holds the single-threaded COM apartment of the UI thread for its lifetime.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_initialised = false;
};

// The command-line arguments after the program path, as UTF-8; one that cannot be converted is empty.
std::vector<std::string> entryArguments(int argc, char** argv);

} // namespace quillmere::host::platform
