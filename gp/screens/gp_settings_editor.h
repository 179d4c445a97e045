// The settings editor of a championship and its advanced editor (F10).
// Name and date take any text; every other field holds a whole number.
// Whatever closes the advanced editor, its fields keep what was typed; they
// count only when the settings editor is confirmed.
#pragma once

#include "gp/gp_list.h"
#include "gp/screens/list_editor.h"

namespace quen {

class GpSettingsEditor {
public:
    GpSettingsEditor();

    // Shows the settings, modally; on OK *settings takes the fields.
    bool Edit(gp::GpSettings* settings);

    ListEditor& Main() { return main_; }
    ListEditor& Advanced() { return advanced_; }

    // Field numbers of the two editors, in their Enter order.
    enum MainField { Name, Date, Warmup, Qualifying, Race, Interval, Lap, Delay };
    enum AdvancedField { QualifyingLaps, RaceLaps, QualifyingPause, QualifyingRestart, RacePause, RaceRestart };

private:
    ListEditor main_;
    ListEditor advanced_;
};

} // namespace quen
