// What the crypto module (quen_crypto.so) gives: the few digests the
// password check needs, so that the crypto library is mapped only once a
// password is checked or changed.
#pragma once

#include <cstddef>

namespace quen {

struct CryptoFunctions {
    std::size_t size; // sizeof(CryptoFunctions) as the module was built
    // The MD5 of the bytes into digest; false if the library failed.
    bool (*md5)(const char* data, std::size_t size, unsigned char (&digest)[16]);
    // PBKDF2-HMAC-SHA256 of the text with the salt, keySize bytes into key.
    bool (*pbkdf2Sha256)(const char* text, std::size_t textSize, const unsigned char* salt, std::size_t saltSize,
                         int iterations, unsigned char* key, std::size_t keySize);
    // Bytes from the library's random generator, good for a salt.
    bool (*randomBytes)(unsigned char* bytes, std::size_t size);
    // Whether two byte runs are equal, in a time that does not depend on where they differ.
    bool (*sameBytes)(const void* a, const void* b, std::size_t size);
};

inline constexpr const char* kCryptoModule = "quen_crypto";
inline constexpr const char* kCryptoFactory = "quen_crypto_functions";

} // namespace quen
