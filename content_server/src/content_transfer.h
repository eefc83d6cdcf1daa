#pragma once

#include "content_database.h"
#include "typed_value.h"

namespace quillmere::content {

// {"collections": {"Curricula": [{"id": "…", "fields": {typed values}}, …], …}}. On import a document may
// carry "data" (plain JSON values) instead of "fields". Accounts are never part of it.

// Checks everything first, then stores all documents in one transaction, replacing documents with the same
// id. Throws std::invalid_argument naming the offending document.
void importContent(ContentDatabase& database, const Json& content);

// Every document, collections and documents by id; always with "fields".
Json exportContent(ContentDatabase& database);

} // namespace quillmere::content
