/*
 * Builds the message box text of a refusal from its language keys; without a reason, a leading
 * carriage return takes the place of the second text.
 */
#include "gp/gp_outcome.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen::gp {

std::string RefusalMessage(const Outcome& outcome)
{
    if (outcome.reason.empty())
        return "\r" + UpperCase(LanguageText(outcome.refusal) + " [ENTER]");
    return UpperCase(LanguageText(outcome.refusal)) + "\r" + UpperCase(LanguageText(outcome.reason)) + "\r[ENTER]";
}

} // namespace quen::gp
