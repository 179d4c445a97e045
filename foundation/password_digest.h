// The operator password is never kept in clear. New passwords are stored as a
// salted PBKDF2-HMAC-SHA256 record; the unsalted MD5 digest of earlier
// installations still verifies and is replaced at the next good check.
#pragma once

#include "foundation/loadable_module.h"

#include <string>
#include <string_view>

namespace quen {

// 32 lowercase hex digits of the MD5 of the bytes; empty if the digest fails.
// The form an existing config.ini may still hold.
std::string PasswordDigest(std::string_view text);

// Iterations of a new record: about 0.1 s on the club's PC, so trying every
// four-digit password takes a quarter of an hour instead of 0.01 s.
inline constexpr int kPasswordIterations = 200000;
inline constexpr std::string_view kPasswordRecordPrefix = "pbkdf2_sha256$";

// "pbkdf2_sha256$<iterations>$<32 hex salt>$<64 hex key>" over the text's
// bytes with a fresh random salt; empty if the crypto library fails.
std::string PasswordRecord(std::string_view text);

// Whether the typed text is the password a stored value stands for: a record
// of either form. Anything else (empty, damaged) matches nothing.
bool PasswordRecordMatches(std::string_view stored, std::string_view typed);

// Why the functions above cannot work here (the crypto module, loaded at the
// first of them, did not load), in the program's language; empty when they can.
std::string PasswordCryptoProblem();
ModuleCheck PasswordCryptoModule();

// True for a record in the current form; an MD5 digest is not.
bool IsCurrentPasswordRecord(std::string_view stored);

} // namespace quen
