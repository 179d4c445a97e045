// The GP list: every GP file of the program folder with its date and name.
// Insert creates a championship, Enter edits its settings, Delete removes
// it (after the delete password and two questions), F2 exports it to
// export/gp.dat, F3 imports import/gp.dat as a new one, F11 opens the GP
// menu for it. Beside the grid the screen keeps the file of every row.
#pragma once

#include "gp/screens/list_screen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class GpMenuPage;
class GpSettingsEditor;

class GpListScreen final : public ListScreen {
public:
    GpListScreen(const std::filesystem::path& folder, GpSettingsEditor& editor, GpMenuPage& menu,
                 QWidget* parent = nullptr);

    // Reloads the list from the folder and shows the screen.
    void Open();
    void Reload();
    const std::vector<std::string>& Files() const { return files_; }
    // F5 opens the seasons, named on the message line and in the help.
    void SetSeasonsEntry(std::function<void()> open);

private:
    void Create();
    void Edit();
    void Delete();
    void Export();
    void Import();
    void Select();
    std::string NormalMessages() const;
    std::filesystem::path FileOfSelected() const;

    std::filesystem::path folder_;
    GpSettingsEditor& editor_;
    GpMenuPage& menu_;
    std::vector<std::string> files_;
    std::function<void()> openSeasons_;
};

} // namespace quen
