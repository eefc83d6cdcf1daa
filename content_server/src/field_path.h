#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere::content {

// A path to a field inside a document: one segment per nesting level of maps.
using FieldPath = std::vector<std::string>;

// Dotted segments; a segment that is not [A-Za-z_][A-Za-z0-9_]* is quoted in backticks, with backtick and
// backslash escaped by a backslash. Throws ContentError (INVALID_ARGUMENT) for any other text.
FieldPath parseFieldPath(std::string_view text);

// The canonical text of a path: segments quoted only where they must be.
std::string formatFieldPath(const FieldPath& path);

// True when `prefix` names `path` or one of the maps that contain it.
bool isPrefixOf(const FieldPath& prefix, const FieldPath& path);

// The document's name pseudo-field.
inline const FieldPath& documentNamePath() {
    static const FieldPath name{"__name__"};
    return name;
}

} // namespace quillmere::content
