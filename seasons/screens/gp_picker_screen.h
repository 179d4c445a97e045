// Choosing a championship to add to a season: the GP list of the program
// folder (date and name) without the GPs the season already holds. Enter
// hands the selected file on and closes the list; ESC closes it.
#pragma once

#include "gp/screens/list_screen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class GpPickerScreen final : public ListScreen {
public:
    explicit GpPickerScreen(QWidget* parent = nullptr);

    using Pick = std::function<void(const std::string& file)>;
    void Open(const std::filesystem::path& folder, const std::vector<std::string>& held, const std::string& title,
              Pick pick);
    const std::vector<std::string>& Files() const { return files_; }

private:
    void Choose();

    std::vector<std::string> files_;
    Pick pick_;
};

} // namespace quen
