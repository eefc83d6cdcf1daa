#pragma once

#include "typed_value.h"

#include <cstdint>
#include <string>

namespace quillmere::content {

// The content store's documented limits on one document.
constexpr std::int64_t maximumFieldsPerDocument = 20000;
constexpr std::int64_t maximumDocumentBytes = 1024 * 1024;

// Refuses (ContentError, INVALID_ARGUMENT) a document of more than maximumFieldsPerDocument fields (every
// member of the document's and its maps' fields, maps inside arrays too) or whose storage size, as the
// content store computes it, exceeds maximumDocumentBytes. `fields` in canonical form, whose nesting
// canonicalFields has already bounded.
void requireWithinDocumentLimits(const std::string& collection, const std::string& id, const Json& fields);

} // namespace quillmere::content
