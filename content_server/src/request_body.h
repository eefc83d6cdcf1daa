#pragma once

#include <cstddef>
#include <httplib.h>
#include <string>

namespace quillmere::content {

constexpr std::size_t maximumRequestBytes = 10 * 1024 * 1024;

// "Request payload size exceeds the limit: 10485760 bytes."
std::string payloadTooLargeMessage();

struct RequestBody {
    enum class Reading { Complete, TooLarge, Broken };
    Reading reading = Reading::Complete;
    std::string text;
};

// Reads a request's body while it arrives, chunked or not, keeping at most maximumRequestBytes: a body
// declared larger is refused without reading it, one that grows larger as soon as it does.
RequestBody readRequestBody(const httplib::Request& request, const httplib::ContentReader& reader);

} // namespace quillmere::content
