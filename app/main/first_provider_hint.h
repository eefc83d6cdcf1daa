#pragma once

#include "main/app_context.h"

#include <QString>

namespace quillmere {

// How to create the first provider account, while the app runs on a local content store that has none
// (nobody could sign in); empty otherwise.
QString firstProviderHint(const AppContext& app);

} // namespace quillmere
