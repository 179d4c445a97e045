// The races of a championship ([races]): Insert adds a race named in the
// name editor, Enter renames one, Delete cancels one with everything
// recorded for it (after two questions), F2 runs the race assistant on a
// championship without races, F11 opens the selected race's menu.
#pragma once

#include "gp/screens/numbered_list_screen.h"
#include "gp/screens/race_assistant_dialog.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class GpRaceMenu;

class GpRaceListScreen final : public NumberedListScreen {
public:
    explicit GpRaceListScreen(GpRaceMenu& menu, QWidget* parent = nullptr);

    RaceAssistantDialog& Assistant() { return assistant_; }

private:
    void Cancel();
    void RunAssistant();
    void OpenMenu();

    GpRaceMenu& menu_;
    RaceAssistantDialog assistant_;
};

} // namespace quen
