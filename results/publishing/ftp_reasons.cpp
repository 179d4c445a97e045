/*
 * Turns a libcurl result code into a SystemReason, looking at the system error only for a failed
 * connection and giving kOther to whatever has no closer match.
 */
#include "results/publishing/ftp_reasons.h"

#include <cerrno>
#include <curl/curl.h>

namespace quen {

SystemReason ReasonOfCurl(int curlCode, long osErrno)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_COULDNT_CONNECT:
        // The client has one code for every way a connection fails.
        if (osErrno == ECONNREFUSED)
            return SystemReason::kConnectionRefused;
        if (osErrno == ETIMEDOUT)
            return SystemReason::kTimedOut;
        // An osErrno of 0 ends here too, so a connection that failed without a recorded system
        // error is not called refused or timed out.
        return SystemReason::kOther;
    case CURLE_OPERATION_TIMEDOUT: return SystemReason::kTimedOut;
    case CURLE_GOT_NOTHING: return SystemReason::kNoAnswer;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR: return SystemReason::kCertificateNotTrusted;
    case CURLE_REMOTE_ACCESS_DENIED: return SystemReason::kPermissionDenied;
    case CURLE_REMOTE_DISK_FULL: return SystemReason::kNoSpace;
    case CURLE_REMOTE_FILE_NOT_FOUND: return SystemReason::kNoSuchFile;
    default: return SystemReason::kOther;
    }
}

} // namespace quen
