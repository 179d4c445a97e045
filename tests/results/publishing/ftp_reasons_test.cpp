// The FTP client's failures as the program's reasons.
#include "results/publishing/ftp_reasons.h"

#include <cerrno>
#include <curl/curl.h>
#include <gtest/gtest.h>

namespace quen {
namespace {

// Pairs a curl code and an errno with the reason ReasonOfCurl must give for them.
TEST(FtpReasons, ClientFailuresAsCommonReasons)
{
    struct Case {
        CURLcode code;
        // Filled only in the CURLE_COULDNT_CONNECT rows; the others pass 0.
        long osErrno;
        SystemReason reason;
    };
    // A refused and a timed-out connection share one curl code, so only the errno tells them
    // apart. A denied login stays kOther, while denied access becomes kPermissionDenied.
    const Case cases[] = {
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, SystemReason::kConnectionRefused},
        {CURLE_COULDNT_CONNECT, ETIMEDOUT, SystemReason::kTimedOut},
        {CURLE_COULDNT_CONNECT, EHOSTUNREACH, SystemReason::kOther}, // the client's own words
        {CURLE_OPERATION_TIMEDOUT, 0, SystemReason::kTimedOut},
        {CURLE_GOT_NOTHING, 0, SystemReason::kNoAnswer},
        {CURLE_PEER_FAILED_VERIFICATION, 0, SystemReason::kCertificateNotTrusted},
        {CURLE_SSL_ISSUER_ERROR, 0, SystemReason::kCertificateNotTrusted},
        {CURLE_REMOTE_ACCESS_DENIED, 0, SystemReason::kPermissionDenied},
        {CURLE_REMOTE_DISK_FULL, 0, SystemReason::kNoSpace},
        {CURLE_REMOTE_FILE_NOT_FOUND, 0, SystemReason::kNoSuchFile},
        {CURLE_COULDNT_RESOLVE_HOST, 0, SystemReason::kOther},
        {CURLE_LOGIN_DENIED, 0, SystemReason::kOther},
    };
    // A mismatch does not stop the loop; the code and errno printed with it tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(ReasonOfCurl(c.code, c.osErrno), c.reason) << c.code << " " << c.osErrno;
}

} // namespace
} // namespace quen
