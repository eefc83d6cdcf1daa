/*
 * Parses and formats dotted field paths, quoting segments with backticks where needed.
 * formatFieldPath writes exactly the form that parseFieldPath reads back, so the formatted text
 * can serve as a key. For example, ["a", "b.c"] becomes "a.`b.c`" and parses back to the same two
 * segments.
 */
#include "field_path.h"

#include "content_error.h"

#include <algorithm>

namespace quillmere::content {

namespace {

bool isSimpleStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isSimpleRest(char c) {
    return isSimpleStart(c) || (c >= '0' && c <= '9');
}

bool isSimpleSegment(std::string_view segment) {
    return !segment.empty() && isSimpleStart(segment.front()) &&
           std::all_of(segment.begin() + 1, segment.end(), isSimpleRest);
}

ContentError invalidPath(std::string_view text) {
    return ContentError::invalidArgument("Invalid field path: " + std::string(text));
}

} // namespace

FieldPath parseFieldPath(std::string_view text) {
    FieldPath path;
    std::size_t position = 0;
    while (true) {
        std::string segment;
        // A quoted segment runs to the first backtick that is not escaped, and it may contain
        // dots.
        if (position < text.size() && text[position] == '`') {
            ++position;
            bool closed = false;
            while (position < text.size()) {
                const char c = text[position++];
                if (c == '`') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // Only backtick and backslash may follow a backslash; a trailing backslash is
                    // also refused.
                    if (position == text.size() || (text[position] != '`' && text[position] != '\\'))
                        throw invalidPath(text);
                    segment += text[position++];
                } else {
                    segment += c;
                }
            }
            // An unclosed quote fails, as does an empty "``".
            if (!closed || segment.empty())
                throw invalidPath(text);
        } else {
            // find returns npos when no dot is left, and min clamps it to the end of the text.
            const std::size_t end = std::min(text.find('.', position), text.size());
            segment = std::string(text.substr(position, end - position));
            // Unquoted segments must be non-empty, so "", "a." and "a..b" all throw here.
            if (!isSimpleSegment(segment))
                throw invalidPath(text);
            position = end;
        }
        path.push_back(std::move(segment));
        if (position == text.size())
            return path;
        // Catches text that follows a closing backtick directly, as in "`a`b".
        if (text[position] != '.')
            throw invalidPath(text);
        ++position;
    }
}

std::string formatFieldPath(const FieldPath& path) {
    std::string text;
    for (const auto& segment : path) {
        if (!text.empty())
            text += '.';
        // An empty segment is not simple, so it is written as "``", which keeps every formatted
        // segment non-empty.
        if (isSimpleSegment(segment)) {
            text += segment;
            continue;
        }
        text += '`';
        for (const char c : segment) {
            if (c == '`' || c == '\\')
                text += '\\';
            text += c;
        }
        text += '`';
    }
    return text;
}

bool isPrefixOf(const FieldPath& prefix, const FieldPath& path) {
    // An empty prefix matches every path, and equal paths match each other.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

} // namespace quillmere::content
