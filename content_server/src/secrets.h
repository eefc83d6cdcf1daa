#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::content {

// Makes libsodium ready; safe to call from several threads and several times.
void initialiseSodium();

// Letters and digits drawn uniformly from the system's CSPRNG, like the store's own document ids.
std::string randomAlphanumeric(std::size_t length);

// 32 random bytes in unpadded base64url: an opaque bearer token.
std::string randomToken();

// SHA-256 of a token: the only form in which tokens are stored.
std::string tokenDigest(std::string_view token);

// argon2id in libsodium's self-describing string form, with its interactive limits.
std::string hashPassword(std::string_view password);
bool verifyPassword(const std::string& hash, std::string_view password);

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view text);

} // namespace quillmere::content
