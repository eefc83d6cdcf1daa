/*
 * Applies a masked update to a typed fields object. requireCovered first rejects any update field
 * outside the mask. Then each masked path is copied from the update, or removed from the fields
 * when the update lacks it. The three path helpers walk nested maps through their mapValue.fields
 * objects, one path segment per level.
 */
#include "update_mask.h"

#include "content_error.h"

#include <algorithm>

namespace quillmere::content {

namespace {

// Returns null when a segment is missing or when an intermediate value is not a map with fields;
// e.g. path a.b, where a holds a stringValue, yields null.
const Json* valueAt(const Json& fields, const FieldPath& path) {
    const Json* current = &fields;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto found = current->find(path[i]);
        if (found == current->end())
            return nullptr;
        if (i + 1 == path.size())
            return &*found;
        const auto map = found->find("mapValue");
        if (map == found->end() || !map->contains("fields"))
            return nullptr;
        current = &map->at("fields");
    }
    return nullptr;
}

void setAt(Json& fields, const FieldPath& path, const Json& value) {
    Json* current = &fields;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Json& field = (*current)[path[i]];
        if (!field.is_object() || !field.contains("mapValue"))
            field = Json{{"mapValue", Json::object()}};
        Json& map = field["mapValue"];
        if (!map.contains("fields"))
            map["fields"] = Json::object();
        current = &map["fields"];
    }
    (*current)[path.back()] = value;
}

// Returns true when `fields` became empty.
bool removeAt(Json& fields, const FieldPath& path, std::size_t depth) {
    const auto found = fields.find(path[depth]);
    if (found == fields.end())
        return false;
    if (depth + 1 == path.size()) {
        fields.erase(found);
        return fields.empty();
    }
    const auto map = found->find("mapValue");
    if (map == found->end() || !map->contains("fields"))
        return false;
    // An emptied nested fields object is dropped so the map is written {}. Outer levels always
    // return false, so removing a.b leaves a in place as an empty map.
    if (removeAt(map->at("fields"), path, depth + 1))
        map->erase("fields"); // an empty map is written {}
    return false;
}

void requireCovered(const Json& update, FieldPath& path, const std::vector<FieldPath>& mask) {
    for (const auto& [name, value] : update.items()) {
        path.push_back(name);
        const bool covered = std::any_of(mask.begin(), mask.end(),
                                         [&](const FieldPath& masked) { return isPrefixOf(masked, path); });
        if (!covered) {
            const bool leadsToMasked = std::any_of(
                mask.begin(), mask.end(), [&](const FieldPath& masked) { return isPrefixOf(path, masked); });
            const auto map = value.find("mapValue");
            if (!leadsToMasked || map == value.end())
                throw ContentError::invalidArgument("The update has the field " + formatFieldPath(path) +
                                                    " outside its update mask");
            // A field that is not covered itself but leads to a masked path, such as a for the
            // mask a.b, is accepted only as a map whose own fields are checked in turn.
            requireCovered(map->value("fields", Json::object()), path, mask);
        }
        path.pop_back();
    }
}

} // namespace

Json applyUpdateMask(Json fields, const Json& update, const std::vector<FieldPath>& mask) {
    FieldPath path;
    requireCovered(update, path, mask);
    for (const auto& masked : mask) {
        if (const Json* value = valueAt(update, masked))
            setAt(fields, masked, *value);
        else
            removeAt(fields, masked, 0);
    }
    return fields;
}

} // namespace quillmere::content
