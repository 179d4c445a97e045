// The live-timing server's socket errors as the program's reasons.
#include "live/server_reasons.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

TEST(ServerReasons, SocketErrorsAsCommonReasons)
{
    struct Case {
        int socketError;
        SystemReason reason;
    };
    // The last two rows pin the fallback: an error with no common reason of its own, and the value
    // -1, both give kOther, so a caller gets a usable reason there too.
    const Case cases[] = {
        {socket_error::kAddressInUse, SystemReason::kAddressInUse},
        {socket_error::kAccess, SystemReason::kPermissionDenied},
        {socket_error::kTimeout, SystemReason::kTimedOut},
        {socket_error::kConnectionRefused, SystemReason::kConnectionRefused},
        {socket_error::kAddressNotAvailable, SystemReason::kOther},
        {-1, SystemReason::kOther},
    };
    // The error number is printed since the rows carry no names.
    for (const Case& c : cases)
        EXPECT_EQ(ReasonOfServerError(c.socketError), c.reason) << c.socketError;
}

} // namespace
} // namespace quen
