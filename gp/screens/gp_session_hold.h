// Holding a session of the championship on the session screens: its setup is
// read from the GP file over the configured one (`base`). A file that cannot
// be read is told and logged, and the session is not held (false, as a
// session left).
#pragma once

#include "gp/gp_qualifying.h"
#include "gp/screens/gp_race_menu.h"
#include "sessions/session_setup.h"

#include <filesystem>
#include <string>

namespace quen {

class SessionScreens;

bool HoldRaceSession(SessionScreens& sessions, const RaceTitle& race, RaceSetup base);
bool HoldQualifyingRun(SessionScreens& sessions, const std::filesystem::path& gpFile, const std::string& gpName,
                       const gp::QualifyingRun& run, QualifyingSetup base);

} // namespace quen
