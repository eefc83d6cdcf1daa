/*
 * Wraps libsodium for random ids and tokens, token digests, password hashing and unpadded
 * base64url. initialiseSodium has to succeed before the other functions are relied on. None of the
 * functions keep state of their own.
 */
#include "secrets.h"

#include <sodium.h>
#include <stdexcept>

namespace quillmere::content {

void initialiseSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string randomAlphanumeric(std::size_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text(length, '\0');
    for (auto& c : text)
        c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return text;
}

std::string randomToken() {
    std::string bytes(32, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    // 32 bytes encode to 43 characters without padding.
    return base64UrlEncode(bytes);
}

std::string tokenDigest(std::string_view token) {
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // The digest is 32 raw bytes, not hex text.
    return digest;
}

std::string hashPassword(std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    // The hash is a NUL-terminated string inside the buffer, so it converts directly.
    return hash;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    // The limits and the salt are read back from the stored string, so hashes made with other
    // limits still verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string base64UrlEncode(std::string_view bytes) {
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length counts the NUL that sodium_bin2base64 writes; pop_back removes it below.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), variant);
    text.pop_back(); // the terminating NUL
    return text;
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
    // Decoded bytes are never more than the characters, so text.size() bytes of room is enough.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding can stop early at a character outside the alphabet. Requiring end to reach the
    // text's end refuses such input instead of returning a decoded prefix.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace quillmere::content
