#pragma once

#include "models/user_model.h"

namespace quillmere {

// The signed-in user as the state-store entry `user` holds it; an empty user (and a diagnostic line) when
// the entry is missing or unreadable.
User signedInUserEntry();

} // namespace quillmere
