/*
 * Validates runQuery and runAggregationQuery request bodies against the narrow query subset the
 * local server runs, and turns them into StructuredQuery and AggregationQuery values. Each object
 * is first passed through requireObjectWithOnly, so an unknown key is refused rather than ignored;
 * member then fetches the keys that must be present. Filters are flattened from nested AND
 * composites into one list of equality filters, with each value canonicalised and reduced to an
 * index key. Orderings are read in request order and always end with a document-name ordering.
 * Every refusal throws ContentError::invalidArgument with a message naming the part of the request
 * at fault.
 */
#include "structured_query.h"

#include "content_error.h"
#include "field_path.h"
#include "resource_name.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

namespace quillmere::content {

namespace {

// As the service allows.
constexpr std::size_t maximumAggregations = 5;
constexpr std::size_t maximumFilters = 30;
// Each filter and ordering joins one table; with the documents table this stays under SQLite's limit of 64
// tables in a join.
constexpr std::size_t maximumOrderings = 32;

// Returns the value under `key`, throwing when it is absent; `context` names the enclosing part in
// the message, giving for example "fieldFilter needs op".
const Json& member(const Json& object, const char* key, const char* context) {
    const auto found = object.find(key);
    if (found == object.end())
        throw ContentError::invalidArgument(std::string(context) + " needs " + key);
    return *found;
}

// Missing keys pass here; only keys outside `allowed` are refused, so required members are checked
// separately with member. Example: {"fieldPath": "a", "x": 1} checked as "orderBy.field" fails
// with "orderBy.field: 'x' is not supported by the local content server".
void requireObjectWithOnly(const Json& object, std::initializer_list<const char*> allowed,
                           const char* context) {
    if (!object.is_object())
        throw ContentError::invalidArgument(std::string(context) + " must be an object");
    for (const auto& item : object.items()) {
        // A plain reference rather than a structured binding, which clang before 16 cannot capture.
        const std::string& key = item.key();
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; }) ==
            allowed.end())
            throw ContentError::invalidArgument(std::string(context) + ": '" + key +
                                                "' is not supported by the local content server");
    }
}

// Round-trips the path through parseFieldPath and formatFieldPath, so filters and orderings carry
// canonical text whatever spelling the request used; the reference may hold fieldPath and nothing
// else.
std::string fieldReferencePath(const Json& reference, const char* context) {
    requireObjectWithOnly(reference, {"fieldPath"}, context);
    const Json& path = member(reference, "fieldPath", context);
    if (!path.is_string())
        throw ContentError::invalidArgument(std::string(context) + ": fieldPath must be a string");
    return formatFieldPath(parseFieldPath(path.get_ref<const std::string&>()));
}

// Appends each leaf equality filter to the shared `filters`, descending through AND composites;
// `depth` is 0 at the top and rises by one per composite, so at most 20 levels of nesting pass.
void collectFilters(const Json& filter, std::vector<EqualityFilter>& filters, int depth) {
    if (depth > 20)
        throw ContentError::invalidArgument("where: filters nested too deeply");
    requireObjectWithOnly(filter, {"fieldFilter", "compositeFilter"}, "where");
    // With the key check above, this refuses both an empty object and one holding a fieldFilter
    // and a compositeFilter together.
    if (filter.size() != 1)
        throw ContentError::invalidArgument("where: a filter has exactly one kind");
    if (const auto composite = filter.find("compositeFilter"); composite != filter.end()) {
        requireObjectWithOnly(*composite, {"op", "filters"}, "compositeFilter");
        // Comparing a JSON value with a string is false for a non-string op, so a number or object
        // here is refused as well.
        if (member(*composite, "op", "compositeFilter") != "AND")
            throw ContentError::invalidArgument("compositeFilter: only the operator AND is supported");
        const Json& parts = member(*composite, "filters", "compositeFilter");
        if (!parts.is_array() || parts.empty())
            throw ContentError::invalidArgument("compositeFilter: filters must be a non-empty list");
        for (const auto& part : parts)
            collectFilters(part, filters, depth + 1);
        return;
    }
    // at cannot miss here: the one key is allowed and is not compositeFilter, so it must be
    // fieldFilter.
    const Json& fieldFilter = filter.at("fieldFilter");
    requireObjectWithOnly(fieldFilter, {"field", "op", "value"}, "fieldFilter");
    if (member(fieldFilter, "op", "fieldFilter") != "EQUAL")
        throw ContentError::invalidArgument("fieldFilter: only the operator EQUAL is supported");
    std::string path = fieldReferencePath(member(fieldFilter, "field", "fieldFilter"), "fieldFilter.field");
    if (path == "__name__")
        throw ContentError::invalidArgument("fieldFilter: filters on __name__ are not supported");
    // The value goes through canonicalValue first, so an integerValue written as 5 or as "5" gives
    // the same index key.
    IndexKey key = indexKeyOf(canonicalValue(member(fieldFilter, "value", "fieldFilter")));
    if (key.rank == KindRank::Array || key.rank == KindRank::Map)
        throw ContentError::invalidArgument("fieldFilter: only scalar values can be compared for equality");
    filters.push_back({std::move(path), std::move(key)});
    // Checked after each push against the vector shared by the whole recursion, so the limit
    // covers the flattened total: the thirty-first leaf anywhere in the tree throws.
    if (filters.size() > maximumFilters)
        throw ContentError::invalidArgument("A query takes at most " + std::to_string(maximumFilters) +
                                            " filters");
}

// A missing direction and DIRECTION_UNSPECIFIED both leave the ordering ascending; any other text
// is refused.
std::vector<Ordering> readOrderBy(const Json& orderBy) {
    if (!orderBy.is_array())
        throw ContentError::invalidArgument("orderBy must be a list");
    std::vector<Ordering> orderings;
    for (const auto& order : orderBy) {
        requireObjectWithOnly(order, {"field", "direction"}, "orderBy");
        Ordering ordering{fieldReferencePath(member(order, "field", "orderBy"), "orderBy.field")};
        if (const auto direction = order.find("direction"); direction != order.end()) {
            if (*direction == "DESCENDING")
                ordering.descending = true;
            else if (*direction != "ASCENDING" && *direction != "DIRECTION_UNSPECIFIED")
                throw ContentError::invalidArgument("orderBy: direction must be ASCENDING or DESCENDING");
        }
        orderings.push_back(std::move(ordering));
        if (orderings.size() > maximumOrderings)
            throw ContentError::invalidArgument("A query takes at most " + std::to_string(maximumOrderings) +
                                                " orderings");
    }
    // Appends a document-name tie-breaker unless the list already ends with one, in the last
    // ordering's direction: [a DESCENDING] becomes [a desc, __name__ desc], and an empty list
    // becomes [__name__ asc]. A __name__ ordering earlier in the list does not prevent this.
    if (orderings.empty() || !orderings.back().isDocumentName())
        orderings.push_back({"__name__", !orderings.empty() && orderings.back().descending});
    return orderings;
}

// An integer given as a JSON number or, as 64-bit integers travel, as a decimal string; -1 for anything
// else.
std::int64_t readInteger(const Json& number) {
    // The -1 sentinel works because every caller refuses values below zero or below one, so a
    // genuine -1 and unreadable input are refused alike. A float such as 5.0 is not
    // is_number_integer and gives -1.
    std::int64_t value = -1;
    if (number.is_number_integer())
        value = number.get<std::int64_t>();
    else if (number.is_string()) {
        const auto& text = number.get_ref<const std::string&>();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars must consume the whole text; a leading '+' or a space stops it, so "+5" and "
        // 5" give -1.
        if (error != std::errc{} || end != text.data() + text.size())
            value = -1;
    }
    return value;
}

std::int64_t readLimit(const Json& limit) {
    const std::int64_t value = readInteger(limit);
    // Zero is allowed; the upper bound is 2147483647, so "3000000000" parses but is refused.
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
        throw ContentError::invalidArgument("limit must be a non-negative 32-bit integer");
    return value;
}

StructuredQuery parseStructuredQuery(const Json& query) {
    requireObjectWithOnly(query, {"from", "where", "orderBy", "limit"}, "structuredQuery");

    StructuredQuery result;
    const Json& from = member(query, "from", "structuredQuery");
    // from must be a one-element list; the key check on that element then refuses anything but
    // collectionId and allDescendants.
    if (!from.is_array() || from.size() != 1)
        throw ContentError::invalidArgument("from must name exactly one collection");
    requireObjectWithOnly(from.front(), {"collectionId", "allDescendants"}, "from");
    const Json& collection = member(from.front(), "collectionId", "from");
    if (!collection.is_string() || !isValidResourceId(collection.get_ref<const std::string&>()))
        throw ContentError::invalidArgument("from: invalid collectionId");
    // allDescendants may only be false; true, or a non-boolean such as 0, compares unequal to
    // false and is refused.
    if (const auto all = from.front().find("allDescendants"); all != from.front().end() && *all != false)
        throw ContentError::invalidArgument("from: allDescendants is not supported");
    result.collection = collection.get<std::string>();

    if (const auto where = query.find("where"); where != query.end())
        collectFilters(*where, result.filters, 0);

    // An absent orderBy is read as an empty list, so every parsed query still gets the __name__
    // ordering from readOrderBy.
    result.orderBy = readOrderBy(query.value("orderBy", Json::array()));
    // Without a limit key, result.limit stays empty.
    if (const auto limit = query.find("limit"); limit != query.end())
        result.limit = readLimit(*limit);
    return result;
}

} // namespace

// The body may hold structuredQuery and nothing else.
StructuredQuery parseRunQueryRequest(const Json& body) {
    requireObjectWithOnly(body, {"structuredQuery"}, "runQuery");
    return parseStructuredQuery(member(body, "structuredQuery", "runQuery"));
}

AggregationQuery parseRunAggregationQueryRequest(const Json& body) {
    requireObjectWithOnly(body, {"structuredAggregationQuery"}, "runAggregationQuery");
    const Json& aggregationQuery = member(body, "structuredAggregationQuery", "runAggregationQuery");
    requireObjectWithOnly(aggregationQuery, {"structuredQuery", "aggregations"},
                          "structuredAggregationQuery");
    // The inner structured query is parsed by the same rules as runQuery before any aggregation is
    // looked at.
    AggregationQuery result{
        parseStructuredQuery(member(aggregationQuery, "structuredQuery", "structuredAggregationQuery")), {}};
    const Json& aggregations = member(aggregationQuery, "aggregations", "structuredAggregationQuery");
    // An empty list, a non-list or more than maximumAggregations entries are all refused.
    if (!aggregations.is_array() || aggregations.empty() || aggregations.size() > maximumAggregations)
        throw ContentError::invalidArgument("aggregations must be a list of 1 to " +
                                            std::to_string(maximumAggregations) + " aggregations");
    // Aliases seen so far; insert reports false for a repeat, which is refused.
    std::set<std::string> aliases;
    for (const auto& aggregation : aggregations) {
        requireObjectWithOnly(aggregation, {"alias", "count"}, "aggregation");
        // The service makes up an alias when none is given; its form is not documented, so none is guessed.
        const Json& alias = member(aggregation, "alias", "aggregation");
        if (!alias.is_string() || alias.get_ref<const std::string&>().empty())
            throw ContentError::invalidArgument("aggregation: alias must be a non-empty string");
        if (!aliases.insert(alias.get<std::string>()).second)
            throw ContentError::invalidArgument("aggregation: the alias \"" + alias.get<std::string>() +
                                                "\" is used twice");
        const Json& count = member(aggregation, "count", "aggregation");
        // count may be an empty object, an unbounded count; a given upTo goes through readInteger,
        // so "0", -3 or a float all fall below 1 and are refused.
        requireObjectWithOnly(count, {"upTo"}, "count");
        CountAggregation counting{alias.get<std::string>(), std::nullopt};
        if (const auto upTo = count.find("upTo"); upTo != count.end()) {
            counting.upTo = readInteger(*upTo);
            if (counting.upTo < 1)
                throw ContentError::invalidArgument("count: upTo must be a positive integer");
        }
        result.counts.push_back(std::move(counting));
    }
    return result;
}

} // namespace quillmere::content
