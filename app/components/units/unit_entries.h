#pragma once

#include "models/curriculum_model.h"
#include "models/unit_model.h"

#include <optional>

namespace quillmere {

// The curriculum whose units are shown: the `choosenCurriculum` entry, read when a screen part is created.
// A missing or unreadable entry gives the blank curriculum (no id, no texts).
Curriculum chosenCurriculum();

// The unit a card's "Edit" opened: the `unit` entry when it holds one, nothing for an empty entry (add
// mode). An unreadable entry opens the editor in add mode, and a diagnostic says why.
std::optional<Unit> unitOpenedForEditing();

// The "id" of the `user` entry, the signed-in provider named in an update stamp; nothing when unknown.
std::optional<QString> signedInUserId();

} // namespace quillmere
