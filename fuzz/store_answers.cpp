// The content store client's decoding of answers: documents, listing pages, query answers, count answers
// and refusals. The first byte selects the kind: d, l, q, c, or e followed by a three-digit HTTP status;
// any other byte picks a kind by its value. A count read must not be negative.
#include "backend/firestore_client.h"
#include "backend/service_error.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quillmere;

namespace {

constexpr std::string_view kinds = "dlqce";

void decode(char kind, std::string_view text) {
    HttpAnswer answer;
    answer.httpStatus = kind == 'e' ? fuzz::leadingHttpStatus(text) : 200;
    answer.body = fuzz::bytesOf(text);
    const nlohmann::ordered_json parsed = decodeStoreAnswer(answer);
    switch (kind) {
    case 'd':
        decodeStoredDocument(parsed);
        break;
    case 'l': {
        // The first page, then the page it names, as a listing of the whole collection follows them.
        const ListingPage first = decodeListingPage(parsed, QString());
        decodeListingPage(parsed, first.nextPageToken);
        break;
    }
    case 'q':
        decodeQueryAnswer(parsed);
        break;
    case 'c':
        if (decodeCountAnswer(parsed) < 0)
            std::abort();
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::SelectedInput input = fuzz::selectedInput(data, size);
    const char kind = kinds.find(input.selector) != std::string_view::npos
                          ? input.selector
                          : kinds[static_cast<unsigned char>(input.selector) % kinds.size()];
    try {
        decode(kind, input.rest);
    } catch (const StoreError&) {
    }
    return 0;
}
