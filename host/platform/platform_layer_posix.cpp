#include "platform/platform_layer.h"

#include <dlfcn.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <system_error>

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

std::string executableDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

void loadAndKeepLibrary(const std::string& path) {
    dlopen(path.c_str(), RTLD_LAZY);
}

// Qt's text on these systems goes through fontconfig, whose first use parses its whole configuration.
void loadFontConfiguration() {
    FcInit();
}

} // namespace quillmere::host::platform
