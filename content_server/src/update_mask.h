#pragma once

#include "field_path.h"
#include "typed_value.h"

#include <vector>

namespace quillmere::content {

// The fields after a masked update: each masked path takes its value from `update`, or is removed when
// `update` lacks it; every field outside the mask keeps its value. Throws ContentError (INVALID_ARGUMENT)
// when `update` holds a field that the mask does not cover. All fields in canonical form.
Json applyUpdateMask(Json fields, const Json& update, const std::vector<FieldPath>& mask);

} // namespace quillmere::content
