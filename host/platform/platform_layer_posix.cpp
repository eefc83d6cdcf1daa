#include "platform/platform_layer.h"

namespace quillmere::host::platform {

// Standard output and error already belong to the terminal that started the process.
void attachConsole() {}

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

std::vector<std::string> entryArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

} // namespace quillmere::host::platform
