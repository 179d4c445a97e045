// Why the live-timing server could not listen, from the socket error the
// window toolkit reports, as a reason in the program's language. The numbers
// are the toolkit's socket error codes; the server checks at compile time
// that they still are.
#pragma once

#include "foundation/message_texts.h"

namespace quen {

namespace socket_error {
inline constexpr int kConnectionRefused = 0;
inline constexpr int kAccess = 3;
inline constexpr int kTimeout = 5;
inline constexpr int kAddressInUse = 8;
inline constexpr int kAddressNotAvailable = 9;
} // namespace socket_error

SystemReason ReasonOfServerError(int socketError);

} // namespace quen
