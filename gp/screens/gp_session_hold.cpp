/*
 * Loads a championship session's setup from the GP file and runs it on the session screens only
 * when the load succeeded.
 */
#include "gp/screens/gp_session_hold.h"

#include "gp/gp_session_files.h"
#include "gp/screens/list_screen.h"
#include "sessions/screens/session_screens.h"

namespace quen {

bool HoldRaceSession(SessionScreens& sessions, const RaceTitle& race, RaceSetup base)
{
    const auto loaded = gp::LoadRaceSession(race.gpFile, race.race, race.gpName, race.raceName, std::move(base));
    // A false from here means nothing was run; RunRace can return false too, so the result alone
    // does not tell the caller which it was.
    if (!loaded.Ok()) {
        ReportFileFailure(loaded.error);
        return false;
    }
    return sessions.RunRace(loaded.setup);
}

bool HoldQualifyingRun(SessionScreens& sessions, const std::filesystem::path& gpFile, const std::string& gpName,
                       const gp::QualifyingRun& run, QualifyingSetup base)
{
    const auto loaded = gp::LoadQualifyingRun(gpFile, run, gpName, std::move(base));
    if (!loaded.Ok()) {
        ReportFileFailure(loaded.error);
        return false;
    }
    return sessions.RunQualifying(loaded.setup);
}

} // namespace quen
