/*
 * Handles the host's own options before the toolkit starts, and refuses whatever the toolkit
 * leaves unrecognised afterwards. Each call returns an exit code to end with, or nothing to keep
 * running.
 */
#include "command_line.h"

#include <iostream>

namespace quillmere::host {

namespace {

constexpr const char* usageLine = "Usage: quillmere_provider_app [--help] [--version] [Qt options]\n";
constexpr const char* helpText = R"(
Quillmere Provider: the authoring tool for curricula, units, lessons and their documents.

  -h, --help       Shows this text.
  -v, --version    Shows the product version.

Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.
The environment variables of the README choose the content server and the account service.
)";

} // namespace

// The first --help or --version in the arguments decides the answer, and any other argument is
// skipped here. Toolkit options pass through untouched, and refuseUnknownArguments judges them
// once Qt has taken its own.
std::optional<int> answerInformationOptions(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << usageLine << helpText;
            return 0;
        }
        if (argument == "--version" || argument == "-v") {
            std::cout << "Quillmere Provider " << QUILLMERE_PRODUCT_VERSION << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> refuseUnknownArguments(const QStringList& remaining) {
    // The first entry is the program itself.
    if (remaining.size() <= 1)
        return std::nullopt;
    // Only the first unknown argument is named, and exit code 2 marks a usage error.
    std::cerr << "quillmere_provider_app: unknown argument \"" << remaining.at(1).toStdString() << "\"\n"
              << usageLine;
    return 2;
}

} // namespace quillmere::host
