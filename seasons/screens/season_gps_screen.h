// The championships of one season, in season order: Insert adds one from
// the GP list, Delete removes one (the GP file stays), F2 and F3 move the
// selected one up and down. Every change is kept in club.db at once.
#pragma once

#include "gp/screens/list_screen.h"
#include "seasons/season.h"
#include "seasons/season_store.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class GpPickerScreen;

class SeasonGpsScreen final : public ListScreen {
public:
    // changed runs after every change that reached the database.
    SeasonGpsScreen(const std::filesystem::path& folder, const seasons::SeasonStore& store, GpPickerScreen& picker,
                    std::function<void()> changed, QWidget* parent = nullptr);

    void Open(const seasons::Season& season);
    const std::vector<std::string>& Files() const { return files_; }

private:
    void Add();
    void Remove();
    void Move(int by);
    // Keeps files in the database; on failure tells it and shows what is kept.
    bool Keep(std::vector<std::string> files);
    void Fill(int select);

    std::filesystem::path folder_;
    const seasons::SeasonStore& store_;
    GpPickerScreen& picker_;
    std::function<void()> changed_;
    seasons::Season season_;
    std::vector<std::string> files_;
};

} // namespace quen
