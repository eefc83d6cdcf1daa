/*
 * Converts ARGB colour values to and from their stored hexadecimal text.
 */
#include "helpers/color_text.h"

#include <algorithm>
#include <stdexcept>

namespace quillmere {

QString colorText(std::uint32_t argb) {
    // There is no zero padding, so 0x00000000 becomes "#0".
    return u'#' + QString::number(argb, 16);
}

std::uint32_t toColor(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        throw std::invalid_argument("a colour text is required");
    }
    // The length is checked before the "#" is removed, so "#3e1b14" (7 characters) and "3e1b14"
    // (6) both get "ff" in front.
    QString digits = (text->size() == 6 || text->size() == 7) ? QStringLiteral("ff") : QString();
    QString rest = *text;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        rest.remove(hash, 1);
    }
    digits += rest;

    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    // Signs and spaces are refused here, so they never reach toUInt.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit)) {
        throw std::invalid_argument("not a hexadecimal colour text: " + text->toStdString());
    }
    // Only the low 32 bits count, i.e. the last eight digits.
    bool parsed = false;
    const std::uint32_t argb = digits.right(8).toUInt(&parsed, 16);
    // At most eight hex digits reach the parse, and they always fit in 32 bits.
    if (!parsed) {
        throw std::invalid_argument("not a hexadecimal colour text: " + text->toStdString());
    }
    return argb;
}

} // namespace quillmere
