// The account client's decoding of answers: sign-in, token refresh and refusals. The first byte selects the
// kind: s (sign-in), r (refresh), or e followed by a three-digit HTTP status; any other byte picks a kind by
// its value.
#include "backend/account_client.h"
#include "backend/service_error.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace quillmere;

namespace {

constexpr std::string_view kinds = "sre";

void decode(char kind, std::string_view text) {
    const int httpStatus = kind == 'e' ? fuzz::leadingHttpStatus(text) : 200;
    const QByteArray body = fuzz::bytesOf(text);
    if (kind == 'e') {
        decodeAccountRefusal(httpStatus, body);
        return;
    }
    const nlohmann::json answer = decodeAccountAnswer(httpStatus, body);
    if (kind == 's')
        decodeSignInAnswer(answer);
    else
        decodeRefreshAnswer(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::SelectedInput input = fuzz::selectedInput(data, size);
    const char kind = kinds.find(input.selector) != std::string_view::npos
                          ? input.selector
                          : kinds[static_cast<unsigned char>(input.selector) % kinds.size()];
    try {
        decode(kind, input.rest);
    } catch (const AccountError&) {
    }
    return 0;
}
