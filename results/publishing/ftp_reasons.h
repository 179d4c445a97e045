// Why the FTP client failed, from its result code and the system error it
// met on the way, as a reason in the program's language.
#pragma once

#include "foundation/message_texts.h"

namespace quen {

// curlCode: the client's result of the transfer; osErrno: the system error
// of its last connection attempt (0 when none).
SystemReason ReasonOfCurl(int curlCode, long osErrno);

} // namespace quen
