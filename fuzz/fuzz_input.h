#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmere::fuzz {

// A fuzz input as a leading selector byte and the rest, so that one target reads several kinds of answers
// and seeds stay readable ("d{...}" is a document).
struct SelectedInput {
    char selector = '\0';
    std::string_view rest;
};

inline SelectedInput selectedInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return {};
    return {static_cast<char>(data[0]), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

// An HTTP status written as three digits in front of a body ("404{...}"); 0 (no answer) when there are none.
inline int leadingHttpStatus(std::string_view& text) {
    if (text.size() < 3)
        return 0;
    int status = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        status = status * 10 + (text[i] - '0');
    }
    text.remove_prefix(3);
    return status;
}

inline QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace quillmere::fuzz
