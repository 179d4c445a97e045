// The setups of the stand-alone sessions, made from the configuration (the
// parameters, the lanes and colours, the language) as it stands when the
// session is opened. A championship's session is read over them from its GP
// file (gp/gp_session_files.h).
#pragma once

#include "sessions/session_setup.h"

namespace quen {

RaceSetup ConfiguredRaceSetup();
QualifyingSetup ConfiguredQualifyingSetup();
PracticeSetup ConfiguredPracticeSetup();

} // namespace quen
