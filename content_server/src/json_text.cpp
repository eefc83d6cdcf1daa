/*
 * Parses JSON text into Json through the library's event interface rather than its tree parser.
 * parseJsonText drives sax_parse over the text and feeds each value, object and array event to
 * OrderedBuilder, which places it in the tree being built. takeResult then hands over the finished
 * root. The builder keeps three pieces of state: a stack of pointers to open containers, a
 * parallel stack of names already seen, and the key waiting for its value. Syntax errors and
 * duplicate names both leave as JsonTextError.
 */
#include "json_text.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillmere::content {

namespace {

// Builds the document from the parser's events. Members are appended to the ordered map's underlying
// vector; a set per open object catches names given twice.
class OrderedBuilder final : public nlohmann::json_sax<Json> {
public:
    Json takeResult() { return std::move(m_root); }

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Json(value)); }
    bool string(string_t& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t& value) override { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override {
        Json* object = add(Json::object());
        m_open.push_back(object);
        m_names.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        // Each object has its own set of names. So {"a":1,"a":2} fails on the second "a", while
        // {"a":{"a":1}} passes.
        if (!m_names.back().insert(name).second)
            throw JsonTextError("Invalid JSON payload received. The name \"" + name + "\" is given twice.");
        // The key is held until the next event's add() pairs it with its value.
        m_pendingKey = std::move(name);
        return true;
    }
    bool end_object() override {
        m_open.pop_back();
        m_names.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        m_open.push_back(add(Json::array()));
        // Arrays push an unused set as well, so that m_names and m_open are always pushed and
        // popped together.
        m_names.emplace_back();
        return true;
    }
    bool end_array() override {
        m_open.pop_back();
        m_names.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Throwing here means a malformed text never comes back as a partly built result.
        throw JsonTextError(std::string("Invalid JSON payload received. ") + error.what());
    }

private:
    // Places `value` where the parser is and returns it. Pointers to open containers stay valid: a
    // container only grows while it is the innermost open one.
    Json* add(Json value) {
        if (m_open.empty()) {
            // The first value seen while nothing is open is the whole document.
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.get_ref<Json::array_t&>().push_back(std::move(value));
            return &parent.get_ref<Json::array_t&>().back();
        }
        // Appending to the underlying vector skips the map's own key lookup. Duplicates have
        // already been refused in key().
        auto& members = static_cast<Json::object_t::Container&>(parent.get_ref<Json::object_t&>());
        members.emplace_back(std::move(m_pendingKey), std::move(value));
        return &members.back().second;
    }

    Json m_root;
    std::vector<Json*> m_open;
    std::vector<std::unordered_set<std::string>> m_names;
    std::string m_pendingKey;
};

} // namespace

Json parseJsonText(std::string_view text) {
    OrderedBuilder builder;
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.takeResult();
}

} // namespace quillmere::content
