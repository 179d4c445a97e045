/*
 * Answers the name fields from the driver index, and takes two names for one driver when
 * club::DriverKey gives equal keys.
 */
#include "app/register_names.h"

#include "club/driver_key.h"

namespace quen {

std::string RegisterNames::Completion(const std::string& typed) const { return index_.Completion(typed); }

std::vector<std::string> RegisterNames::Matching(const std::string& typed) const { return index_.Matching(typed); }

bool RegisterNames::SameDriver(const std::string& a, const std::string& b) const
{
    return club::DriverKey(a) == club::DriverKey(b);
}

} // namespace quen
