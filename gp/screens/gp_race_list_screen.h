// The races of a championship ([races]): Insert adds a race named in the
// name editor, Enter renames one, Delete cancels one with everything
// recorded for it (after two questions), F2 runs the race assistant on a
// championship without races, F11 opens the selected race's menu.
#pragma once

#include "gp/screens/list_editor.h"
#include "gp/screens/list_screen.h"
#include "gp/screens/race_assistant_dialog.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class GpRaceMenu;

class GpRaceListScreen final : public ListScreen {
public:
    explicit GpRaceListScreen(GpRaceMenu& menu, QWidget* parent = nullptr);

    void Open(const std::filesystem::path& gpFile, const std::string& gpName);
    void Reload();
    ListEditor& Editor() { return editor_; }
    RaceAssistantDialog& Assistant() { return assistant_; }

private:
    void Add();
    void Rename();
    void Cancel();
    void RunAssistant();
    void OpenMenu();

    GpRaceMenu& menu_;
    ListEditor editor_;
    RaceAssistantDialog assistant_;
    std::filesystem::path file_;
    std::string name_;
};

} // namespace quen
