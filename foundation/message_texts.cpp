/*
 * Finds the wording of a message by its language key and turns errno values into such keys.
 * ErrnoText runs the whole chain: ReasonOfErrno groups the number, ReasonKey names its text, and
 * ReasonText looks that up through MessageText or falls back to the system's wording.
 * WithinProgramFolder stands apart and shortens paths inside a text that is already built.
 */
#include "foundation/message_texts.h"

#include "foundation/builtin_tables.h"
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

#include <cerrno>
#include <cstring>

namespace quen {
namespace {

// A path starts the text or follows a blank, a quote, a colon or a bracket:
// the folder's name in the middle of another path is not the folder.
bool StartsAPath(const std::string& text, std::size_t at)
{
    // The character before the match decides. With the folder "/q/", the text "in /q/a" qualifies
    // because of the blank; "/x/q/a" does not, because 'x' stands there.
    return at == 0 || std::strchr(" \t\r\n\"':([", text[at - 1]) != nullptr;
}

void RemoveLeading(std::string& text, const std::string& folder)
{
    // After an erase the position stays, since the text behind the folder has moved up to it. A
    // skipped match must step one on, or it would be found again forever.
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
        if (StartsAPath(text, at))
            text.erase(at, folder.size());
        else
            ++at;
    }
}

} // namespace

std::string MessageText(std::string_view key)
{
    std::string text = LanguageText(key);
    if (!text.empty())
        return text;
    // The built-in rows are UTF-8 and are converted to Cp1252 on the way out. A key without a row
    // is returned as its own text.
    for (const LanguageDefault& row : BuiltinLanguageTexts())
        if (row.key == key)
            return Utf8ToCp1252(row.english);
    return std::string(key);
}

std::string MessageWith(std::string_view key, std::string_view value)
{
    std::string text = MessageText(key);
    // Only the first "%1" is replaced and the inserted value is not searched, so a value that
    // itself contains "%1" stays whole.
    if (std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, value);
    else
        text += " " + std::string(value); // a text edited without its place for the value
    return text;
}

SystemReason ReasonOfErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return SystemReason::kNoSuchFile;
    case EACCES:
    case EPERM:
    case EROFS: return SystemReason::kPermissionDenied;
    case ENOSPC:
    case EDQUOT: return SystemReason::kNoSpace;
    case EBUSY:
    case ETXTBSY: return SystemReason::kInUse;
    case ETIMEDOUT: return SystemReason::kTimedOut;
    case ECONNREFUSED: return SystemReason::kConnectionRefused;
    case EADDRINUSE: return SystemReason::kAddressInUse;
    // EIO, for one, ends here, and ErrnoText then shows strerror's words.
    default: return SystemReason::kOther;
    }
}

std::string_view ReasonKey(SystemReason reason)
{
    switch (reason) {
    case SystemReason::kOther: return {};
    case SystemReason::kNoSuchFile: return "frase_reason_no_such_file";
    case SystemReason::kPermissionDenied: return "frase_reason_permission_denied";
    case SystemReason::kNoSpace: return "frase_reason_no_space";
    case SystemReason::kInUse: return "frase_reason_in_use";
    case SystemReason::kNoAnswer: return "frase_reason_no_answer";
    case SystemReason::kTimedOut: return "frase_reason_timed_out";
    case SystemReason::kConnectionRefused: return "frase_reason_connection_refused";
    case SystemReason::kCertificateNotTrusted: return "frase_reason_certificate_not_trusted";
    case SystemReason::kAddressInUse: return "frase_reason_address_in_use";
    }
    return {};
}

std::string ReasonText(SystemReason reason, std::string_view systemText)
{
    const std::string_view key = ReasonKey(reason);
    return key.empty() ? std::string(systemText) : MessageText(key);
}

std::string ErrnoText(int err) { return ReasonText(ReasonOfErrno(err), std::strerror(err)); }

std::string WithinProgramFolder(std::string text, const std::filesystem::path& folder)
{
    std::string prefix = folder.string();
    if (prefix.empty())
        return text;
    // The closing slash keeps the folder "/q" from matching the start of "/qx/a".
    if (prefix.back() != '/')
        prefix += '/';
    RemoveLeading(text, prefix);
    RemoveLeading(text, UpperCase(prefix));
    return text;
}

} // namespace quen
