// The words of the program's failure messages and of the common reasons a
// system call, the FTP client or the network server gives, in the program's
// language. Each has a key in the language table; any other system text is
// shown as the system words it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quen {

// The text of a message key in the program's language, or its built-in
// English text when the language has none (no configuration loaded yet, a
// language section made by hand): a failure is never told in empty words.
std::string MessageText(std::string_view key);
// MessageText with "%1" in it replaced by value (a name, a number).
std::string MessageWith(std::string_view key, std::string_view value);

// The reasons common enough to be said in the program's language.
enum class SystemReason {
    kOther, // said in the system's own words
    kNoSuchFile,
    kPermissionDenied,
    kNoSpace,
    kInUse,
    kNoAnswer,
    kTimedOut,
    kConnectionRefused,
    kCertificateNotTrusted,
    kAddressInUse,
};

SystemReason ReasonOfErrno(int err);
// The language key of a reason; empty for kOther.
std::string_view ReasonKey(SystemReason reason);
// The reason in the program's language; systemText for kOther.
std::string ReasonText(SystemReason reason, std::string_view systemText);
// errno (or a std::error_code's value of the generic or system category) in words.
std::string ErrnoText(int err);

// The text with every file under the program folder named from inside it:
// "<folder>/html/race/x.htm" becomes "html/race/x.htm", also where the text
// has been upper-cased. Nothing changes when the folder is empty.
std::string WithinProgramFolder(std::string text, const std::filesystem::path& folder);

} // namespace quen
