// The pattern of every changing operation: open the GP file, let the change
// work on the store, save it unless the change was refused.
#pragma once

#include "gp/format/gp_file.h"
#include "gp/gp_outcome.h"

namespace quen::gp {

template <typename Change>
Outcome ChangeGp(const std::filesystem::path& file, Change change)
{
    IniStore store;
    std::string error;
    if (!OpenGp(file, store, &error))
        return Outcome::Fail(error);
    Outcome outcome = change(store);
    if (outcome.Refused())
        return outcome;
    if (!SaveGp(file, store, &error))
        return Outcome::Fail(error);
    return outcome;
}

} // namespace quen::gp
