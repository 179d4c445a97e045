#include "live/server_reasons.h"

namespace quen {

SystemReason ReasonOfServerError(int socketError)
{
    switch (socketError) {
    case socket_error::kConnectionRefused: return SystemReason::kConnectionRefused;
    case socket_error::kAccess: return SystemReason::kPermissionDenied; // a port below 1024
    case socket_error::kTimeout: return SystemReason::kTimedOut;
    case socket_error::kAddressInUse: return SystemReason::kAddressInUse;
    default: return SystemReason::kOther; // an address of no interface, among others: the toolkit's words
    }
}

} // namespace quen
