// The operator password is kept only as an MD5 digest.
#pragma once

#include <string>
#include <string_view>

namespace quen {

// 32 lowercase hex digits of the MD5 of the bytes; empty if the digest fails.
std::string PasswordDigest(std::string_view text);

} // namespace quen
