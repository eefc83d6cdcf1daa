/*
 * Measures how deeply arrays and objects nest in a JSON text in a single pass with a counter
 * instead of recursion, skipping string contents and escaped quotes so that quoted brackets do not
 * count.
 */
#include "backend/answer_json.h"

namespace quillmere {

bool nestedDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char character : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (character == '\\') {
                escaped = true;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        switch (character) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // Example with a limit of 1: "[[1]]" returns true at its second "[", where the depth
            // reaches 2.
            if (++depth > limit) {
                return true;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace quillmere
