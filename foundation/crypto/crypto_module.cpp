// The crypto module: the password check's digests over libcrypto.
#include "foundation/crypto/crypto_functions.h"

#include <climits>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace quen {
namespace {

bool Md5(const char* data, std::size_t size, unsigned char (&digest)[16])
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int written = 0;
    return ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1 &&
           EVP_DigestUpdate(ctx.get(), data, size) == 1 && EVP_DigestFinal_ex(ctx.get(), digest, &written) == 1 &&
           written == sizeof digest;
}

bool Pbkdf2Sha256(const char* text, std::size_t textSize, const unsigned char* salt, std::size_t saltSize,
                  int iterations, unsigned char* key, std::size_t keySize)
{
    if (textSize > INT_MAX || saltSize > INT_MAX || keySize > INT_MAX)
        return false;
    return PKCS5_PBKDF2_HMAC(text, static_cast<int>(textSize), salt, static_cast<int>(saltSize), iterations,
                             EVP_sha256(), static_cast<int>(keySize), key) == 1;
}

bool RandomBytes(unsigned char* bytes, std::size_t size)
{
    return size <= INT_MAX && RAND_bytes(bytes, static_cast<int>(size)) == 1;
}

bool SameBytes(const void* a, const void* b, std::size_t size) { return CRYPTO_memcmp(a, b, size) == 0; }

const CryptoFunctions kFunctions{sizeof(CryptoFunctions), &Md5, &Pbkdf2Sha256, &RandomBytes, &SameBytes};

} // namespace
} // namespace quen

extern "C" __attribute__((visibility("default"))) const void* quen_crypto_functions() { return &quen::kFunctions; }
