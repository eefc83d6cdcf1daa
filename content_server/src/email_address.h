#pragma once

#include <string>
#include <string_view>

namespace quillmere::content {

// One "@" with text on both sides and no white space, as the account service checks.
bool isValidEmail(std::string_view email);

// The account service compares e-mail addresses without regard to letter case and stores them lower-cased.
std::string normalizedEmail(std::string_view email);

} // namespace quillmere::content
