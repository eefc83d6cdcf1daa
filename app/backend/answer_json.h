#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <string_view>

namespace quillmere {

// The deepest nesting of arrays and objects a service answer may have. The content store allows 20 levels
// of maps and lists in a record, each of which takes three JSON levels in its answers, inside a few more of
// the answer's own; account answers are flat.
inline constexpr int maxAnswerNesting = 100;

// Whether `text` opens more than `limit` arrays or objects inside one another, found without recursion
// (brackets inside strings do not count).
bool nestedDeeperThan(std::string_view text, int limit);

// The parsed answer, or a discarded value when `body` is not JSON or nests deeper than any answer of the
// services: such input is refused before a document is built, so neither building nor freeing it can run
// out of stack.
template <typename Json>
Json parseAnswerJson(const QByteArray& body) {
    if (nestedDeeperThan(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                         maxAnswerNesting)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(body.cbegin(), body.cend(), nullptr, false);
}

} // namespace quillmere
