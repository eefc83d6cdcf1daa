#pragma once

#include "typed_value.h"

#include <stdexcept>
#include <string_view>

namespace quillmere::content {

class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses JSON keeping the order of object members, in time linear in the text (the ordered map's own
// insertion looks every key up, which makes objects of many members quadratic). A name given twice in one
// object is refused rather than one of its values silently dropped. Throws JsonTextError.
Json parseJsonText(std::string_view text);

} // namespace quillmere::content
