#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::content {

// Collection and document ids as the content store allows them: valid UTF-8 of 1 to 1500 bytes, no "/",
// no control characters, not "." or "..", not of the reserved form __…__.
bool isValidResourceId(std::string_view id);

bool isValidUtf8(std::string_view text);

// What a request path names below ".../documents": a top-level collection, or one document in it.
struct DocumentPath {
    std::string collection;
    std::optional<std::string> documentId;
};

// `rest` is the decoded request path after ".../documents", e.g. "/Units" or "/Units/abc". Throws
// ContentError for anything else (the local server has no subcollections).
DocumentPath parseDocumentPath(std::string_view rest);

// projects/{project}/databases/(default)/documents/{collection}/{id}
std::string documentName(const std::string& projectId, const std::string& collection, const std::string& id);

} // namespace quillmere::content
