/*
 * Validates collection and document ids and splits a path under ".../documents" into a collection
 * and an optional document id. It throws ContentError for any other shape of path. It also builds
 * full document names from those parts.
 */
#include "resource_name.h"

#include "content_error.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace quillmere::content {

bool isValidUtf8(std::string_view text) {
    try {
        // Dumping a JSON string throws type_error on invalid UTF-8, and that exception is the
        // check.
        static_cast<void>(nlohmann::json(std::string(text)).dump());
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

bool isValidResourceId(std::string_view id) {
    // Only ids of at least 4 bytes can be reserved: "____" is refused, while "__" and "___" pass
    // this test.
    const bool reserved = id.size() >= 4 && id.starts_with("__") && id.ends_with("__");
    // A control character (a NUL above all) would cut names short wherever they end up as C strings.
    const bool hasControl = std::any_of(id.begin(), id.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    return !id.empty() && id.size() <= 1500 && id.find('/') == std::string_view::npos && id != "." &&
           id != ".." && !reserved && !hasControl && isValidUtf8(id);
}

DocumentPath parseDocumentPath(std::string_view rest) {
    if (!rest.starts_with('/'))
        throw ContentError::invalidArgument("Expected a collection in the path");
    std::vector<std::string> segments;
    std::size_t start = 1;
    // Using <= makes a trailing slash yield an empty last segment. For example, "/Units/" gives
    // "Units" and "", and the empty id is then refused. A path of just "/" gives one empty
    // segment.
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        segments.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    // For example, "/A/b/C" splits into three segments and is refused here, before any id is
    // checked.
    if (segments.size() > 2)
        throw ContentError::invalidArgument("Subcollections are not supported by the local content server");
    for (const auto& segment : segments)
        if (!isValidResourceId(segment))
            throw ContentError::invalidArgument("Invalid collection or document id in the path");
    DocumentPath path{segments.front(), std::nullopt};
    if (segments.size() == 2)
        path.documentId = segments[1];
    return path;
}

std::string documentName(const std::string& projectId, const std::string& collection, const std::string& id) {
    return "projects/" + projectId + "/databases/(default)/documents/" + collection + "/" + id;
}

} // namespace quillmere::content
