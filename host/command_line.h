#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::host {

// The host's own command line: --help and --version, and nothing else besides the toolkit's options.
// Each returns the exit code when the program should end, nothing when it should run.

// Answered before any window system is needed, so they work without a display.
std::optional<int> answerInformationOptions(const std::vector<std::string>& arguments);
// `remaining` are the arguments the toolkit left after taking its own (-platform, -style, ...).
std::optional<int> refuseUnknownArguments(const QStringList& remaining);

} // namespace quillmere::host
