/*
 * Checks the shape of an e-mail address and lower-cases it, working on bytes alone with no locale.
 */
#include "email_address.h"

#include <algorithm>

namespace quillmere::content {

bool isValidEmail(std::string_view email) {
    const auto at = email.find('@');
    // Any byte at or below the space counts, so tabs, line breaks and other control bytes are
    // refused too; bytes of 0x80 and above pass because they are read unsigned.
    const bool hasSpace = std::any_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' '; });
    return at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos && !hasSpace;
}

std::string normalizedEmail(std::string_view email) {
    std::string lower(email);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

} // namespace quillmere::content
