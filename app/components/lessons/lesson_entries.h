#pragma once

#include <QString>
#include <optional>

namespace quillmere {

// A text field of a state-store entry ("grade" of `choosenCurriculum`, "id" of `user`), or nothing when the
// entry is missing or the field holds no text.
std::optional<QString> entryText(const QString& key, const char* field);

// True when the entry holds a non-empty map: the `lesson` entry after a card's "Edit".
bool entryHoldsRecord(const QString& key);

} // namespace quillmere
