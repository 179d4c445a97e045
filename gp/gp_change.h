// The pattern of every changing operation: open the GP file, let the change
// work on the store, save it unless the change was refused; and adding an
// entry to a numbered list, the one change the drivers and races share.
#pragma once

#include "gp/format/gp_file.h"
#include "gp/format/gp_values.h"
#include "gp/gp_outcome.h"

#include <string_view>

namespace quen::gp {

template<typename Change>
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

// Adds value under the next number of a numbered list ([pilots], [races]);
// done with that number, failed when the file could not be read or written.
inline Outcome AddNumbered(const std::filesystem::path& file, std::string_view section, std::string_view value)
{
    std::string number;
    Outcome outcome = ChangeGp(file, [&](IniStore& gp) {
        number = std::to_string(NextListNumber(gp, section));
        gp.Write(section, number, value);
        return Outcome::Ok();
    });
    if (outcome.Done())
        outcome.number = number;
    return outcome;
}

} // namespace quen::gp
