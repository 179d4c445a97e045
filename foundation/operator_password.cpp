/*
 * Checks the typed operator password against the stored record and puts new records in its place.
 * Both public functions store through Replace, which changes the configuration in memory, saves
 * it, and puts the old value back if the save fails.
 */
#include "foundation/operator_password.h"

#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/password_digest.h"

namespace quen {
namespace {

constexpr std::string_view kSection = "misc";
constexpr std::string_view kKey = "password";

bool Replace(Configuration& config, const std::string& record, std::string* error, bool tellOperator)
{
    // An empty record means the crypto failed. It must not reach the store, where it would
    // overwrite the password in use.
    if (record.empty()) {
        if (error)
            *error = MessageText("frase_password_not_encrypted");
        if (error && !PasswordCryptoProblem().empty())
            *error += ": " + PasswordCryptoProblem();
        return false;
    }
    const std::string old = config.Store().Read(kSection, kKey);
    config.Store().Write(kSection, kKey, record);
    if (config.Save(error, tellOperator))
        return true;
    config.Store().Write(kSection, kKey, old);
    return false;
}

} // namespace

bool CheckOperatorPassword(Configuration& config, std::string_view typed)
{
    const std::string stored = config.Store().Read(kSection, kKey);
    if (!PasswordRecordMatches(stored, typed))
        return false;
    // The typed password is right whether or not this renewal succeeds, so its result is not
    // looked at.
    if (!IsCurrentPasswordRecord(stored))
        Replace(config, PasswordRecord(typed), nullptr, true);
    return true;
}

bool ChangeOperatorPassword(Configuration& config, std::string_view text, std::string* error)
{
    return Replace(config, PasswordRecord(text), error, false);
}

} // namespace quen
