/*
 * Reads a request body into memory up to maximumRequestBytes. It reports whether the body arrived
 * whole, too large or broken, and only a complete body keeps its text.
 */
#include "request_body.h"

#include <charconv>
#include <cstdint>

namespace quillmere::content {

std::string payloadTooLargeMessage() {
    return "Request payload size exceeds the limit: " + std::to_string(maximumRequestBytes) + " bytes.";
}

RequestBody readRequestBody(const httplib::Request& request, const httplib::ContentReader& reader) {
    RequestBody body;
    if (request.has_header("Content-Length")) {
        const std::string declared = request.get_header_value("Content-Length");
        std::uint64_t length = 0;
        // The whole header must be digits that fit in 64 bits. A value such as "12abc", "-1" or an
        // empty one marks the body Broken without reading it.
        const auto [end, error] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
        if (error != std::errc{} || end != declared.data() + declared.size()) {
            body.reading = RequestBody::Reading::Broken;
            return body;
        }
        if (length > maximumRequestBytes) {
            body.reading = RequestBody::Reading::TooLarge;
            return body;
        }
        body.text.reserve(length);
    }
    const bool complete = reader([&](const char* data, std::size_t size) {
        // The limit is checked before appending. For example, with 10485700 bytes already held, a
        // 100-byte chunk stops the read as TooLarge.
        if (body.text.size() + size > maximumRequestBytes) {
            body.reading = RequestBody::Reading::TooLarge;
            return false;
        }
        body.text.append(data, size);
        return true;
    });
    // The reader also returns false when the callback refused a chunk. This check keeps a TooLarge
    // result from being overwritten as Broken.
    if (!complete && body.reading == RequestBody::Reading::Complete)
        body.reading = RequestBody::Reading::Broken;
    if (body.reading != RequestBody::Reading::Complete)
        body.text.clear();
    return body;
}

} // namespace quillmere::content
