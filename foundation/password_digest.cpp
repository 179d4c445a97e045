/*
 * Makes and checks the stored forms of the operator password with functions from the crypto
 * module. PasswordRecord draws a salt, derives a key and writes both as text;
 * PasswordRecordMatches parses such a text, derives a key again from the stored salt and iteration
 * count, and compares the two. A value that does not parse is compared as an MD5 digest instead.
 * Without the module nothing matches and new records come out empty.
 */
#include "foundation/password_digest.h"

#include "foundation/crypto/crypto_functions.h"
#include "foundation/message_texts.h"

#include <charconv>
#include <vector>

namespace quen {
namespace {

// Loaded at the first password check, not at start.
ModuleTable<CryptoFunctions>& Crypto()
{
    // One instance serves the whole process, so the module is loaded once, and a failed load is
    // remembered rather than tried again.
    static ModuleTable<CryptoFunctions> crypto(kCryptoModule, kCryptoFactory);
    return crypto;
}

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr int kMostIterations = 100000000; // a hostile file cannot make a check last for hours

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        // The high half comes first: 0xA5 becomes "a5".
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0x0F];
    }
    return hex;
}

bool FromHex(std::string_view hex, std::vector<unsigned char>& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // With "1g", from_chars reads the 1 and reports no error; only the end pointer shows that
        // the pair was not used up.
        if (ec != std::errc() || ptr != hex.data() + i + 2)
            return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

bool DeriveKey(std::string_view text, const std::vector<unsigned char>& salt, int iterations,
               unsigned char (&key)[kKeyBytes])
{
    const CryptoFunctions* crypto = Crypto().Get();
    return crypto &&
           crypto->pbkdf2Sha256(text.data(), text.size(), salt.data(), salt.size(), iterations, key, kKeyBytes);
}

struct ParsedRecord {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> key;
};

bool ParseRecord(std::string_view stored, ParsedRecord& record)
{
    if (stored.substr(0, kPasswordRecordPrefix.size()) != kPasswordRecordPrefix)
        return false;
    stored.remove_prefix(kPasswordRecordPrefix.size());
    const std::size_t a = stored.find('$');
    // The count ends at a, the salt at b, and the key is the rest. Without a first '$' there is no
    // second search, as npos + 1 would wrap round to 0.
    const std::size_t b = a == std::string_view::npos ? a : stored.find('$', a + 1);
    if (b == std::string_view::npos)
        return false;
    const std::string_view count = stored.substr(0, a);
    auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), record.iterations);
    // The key must have its exact length because PasswordRecordMatches compares kKeyBytes bytes of
    // it. The pointer test refuses a count such as "2000x".
    return ec == std::errc() && ptr == count.data() + count.size() && record.iterations >= 1 &&
           record.iterations <= kMostIterations && FromHex(stored.substr(a + 1, b - a - 1), record.salt) &&
           !record.salt.empty() && FromHex(stored.substr(b + 1), record.key) && record.key.size() == kKeyBytes;
}

} // namespace

std::string PasswordDigest(std::string_view text)
{
    const CryptoFunctions* crypto = Crypto().Get();
    unsigned char digest[16];
    if (!crypto || !crypto->md5(text.data(), text.size(), digest))
        return {};
    return Hex(digest, sizeof digest);
}

std::string PasswordRecord(std::string_view text)
{
    const CryptoFunctions* crypto = Crypto().Get();
    std::vector<unsigned char> salt(kSaltBytes);
    unsigned char key[kKeyBytes];
    // The order matters: the salt must be filled before a key is derived from it.
    if (!crypto || !crypto->randomBytes(salt.data(), salt.size()) || !DeriveKey(text, salt, kPasswordIterations, key))
        return {};
    // The count goes into the record, so it can still be checked after kPasswordIterations
    // changes.
    return std::string(kPasswordRecordPrefix) + std::to_string(kPasswordIterations) + "$" +
           Hex(salt.data(), salt.size()) + "$" + Hex(key, kKeyBytes);
}

bool PasswordRecordMatches(std::string_view stored, std::string_view typed)
{
    ParsedRecord record;
    if (ParseRecord(stored, record)) {
        unsigned char key[kKeyBytes];
        // Get() cannot be null here, because DeriveKey succeeds only with the module loaded.
        return DeriveKey(typed, record.salt, record.iterations, key) &&
               Crypto().Get()->sameBytes(key, record.key.data(), kKeyBytes);
    }
    const std::string digest = PasswordDigest(typed);
    // The sizes must agree before the comparison, which would otherwise read past the end of a
    // shorter stored value.
    return !digest.empty() && digest.size() == stored.size() &&
           Crypto().Get()->sameBytes(digest.data(), stored.data(), digest.size());
}

std::string PasswordCryptoProblem()
{
    if (Crypto().Get())
        return {};
    return MessageText("frase_module_not_loaded") + ": " + Crypto().Reason();
}

ModuleCheck PasswordCryptoModule() { return Crypto().Check(kCryptoModule); }

bool IsCurrentPasswordRecord(std::string_view stored)
{
    ParsedRecord record;
    // A record with fewer iterations, say 100000, counts as old and is remade at the next good
    // check; one with more is left alone.
    return ParseRecord(stored, record) && record.iterations >= kPasswordIterations;
}

} // namespace quen
