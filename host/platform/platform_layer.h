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

// The absolute directory of the running program, as UTF-8; known before the toolkit starts.
std::string executableDirectory();

// Loads the shared library at `path` (UTF-8) and keeps it loaded until the process ends. Safe on any thread;
// a failure is left to whoever loads the library next, who then learns why.
void loadAndKeepLibrary(const std::string& path);

// Reads the system's font configuration, which the toolkit would otherwise read on the main thread the
// first time it lays out text. Safe on any thread.
void loadFontConfiguration();

} // namespace quillmere::host::platform
