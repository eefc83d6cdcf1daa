#pragma once

#include "field_index.h"
#include "typed_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::content {

struct EqualityFilter {
    std::string path; // canonical field path text
    IndexKey key;
};

struct Ordering {
    std::string path; // canonical field path text; "__name__" orders by document id
    bool descending = false;

    bool isDocumentName() const { return path == "__name__"; }
};

// The subset of a structured query the local server runs: one collection, equality filters joined by AND,
// orderings, a limit.
struct StructuredQuery {
    std::string collection;
    std::vector<EqualityFilter> filters;
    // Always ends with the document name, in the direction of the last ordering asked for.
    std::vector<Ordering> orderBy;
    std::optional<std::int64_t> limit;
};

// Reads the body of a runQuery request. Throws ContentError (INVALID_ARGUMENT) for anything outside the
// subset, so that no query is answered with results it did not ask for.
StructuredQuery parseRunQueryRequest(const Json& body);

// One count of an aggregation query, answered under `alias`; it stops counting at `upTo`.
struct CountAggregation {
    std::string alias;
    std::optional<std::int64_t> upTo;
};

// The subset of a structured aggregation query the local server runs: counts over a structured query.
struct AggregationQuery {
    StructuredQuery query;
    std::vector<CountAggregation> counts;
};

// Reads the body of a runAggregationQuery request, refusing what it does not run as parseRunQueryRequest
// does.
AggregationQuery parseRunAggregationQueryRequest(const Json& body);

} // namespace quillmere::content
