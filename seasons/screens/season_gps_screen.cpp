/*
 * Shows the GPs of one season in order and lets the operator add, remove and move them. Open
 * copies the season's file list into files_, and Fill draws one row per file, so a row number is
 * also an index into files_. Add, Remove and Move each change a copy of the list and pass it to
 * Keep, which saves it before the screen's own list changes. Only after a successful save is the
 * grid filled again.
 */
#include "seasons/screens/season_gps_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "seasons/screens/gp_picker_screen.h"

#include <algorithm>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

ListScreenLayout Layout()
{
    return {
        {{UpperText("word_order"), 176, 80}, {UpperText("word_date"), 262, 150}, {UpperText("word_name"), 418, 430}},
        {176, 238, 672, 374},
        {80, 150, 420}};
}

} // namespace

SeasonGpsScreen::SeasonGpsScreen(const std::filesystem::path& folder, const seasons::SeasonStore& store,
                                 GpPickerScreen& picker, std::function<void()> changed, QWidget* parent)
    : ListScreen(Layout(), parent), folder_(folder), store_(store), picker_(picker), changed_(std::move(changed))
{
    setWindowTitle(QStringLiteral("Quenvarith - season gps"));
    SetTitleB(Word("word_season") + " - " + Word("word_gps"));
    // Remove and Move use the selected row unchecked, so their keys are registered as needing one;
    // Insert must also work on an empty list.
    SetKeys({{key::Insert, Needs::Nothing, [this] { Add(); }},
             {key::Delete, Needs::Row, [this] { Remove(); }},
             {key::F2, Needs::Row, [this] { Move(-1); }},
             {key::F3, Needs::Row, [this] { Move(1); }}});
    SetRowEmptyTest([this] {
        const int row = Grid().Selected();
        return row < 0 || row >= static_cast<int>(files_.size());
    });
    SetListEmptyTest([this] { return files_.empty(); });
    SetListMessages("[ESC] " + Word("word_close") + "  [F2] " + Word("word_up") + "  [F3] " + Word("word_down") +
                        "  [F1] " + Word("word_help"),
                    "[ESC] " + Word("word_close") + "  [INS] " + Word("word_add") + "  [F1] " + Word("word_help"));
    SetHelp({{"INS", UpperText("word_add")},
             {"DEL", UpperText("word_remove")},
             {"F2", UpperText("word_up")},
             {"F3", UpperText("word_down")}});
}

void SeasonGpsScreen::Open(const seasons::Season& season)
{
    season_ = season;
    files_ = season.gpFiles;
    SetTitleA(season.name);
    Fill(0);
    ShowList();
}

void SeasonGpsScreen::Fill(int select)
{
    ListGrid::Rows rows;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        // Every file gets a row, readable or not, because skipping one would shift the rows
        // against files_.
        const std::filesystem::path file = folder_ / files_[i];
        IniStore gp;
        std::string error;
        // With an error code the test does not throw; a path that cannot be examined is shown as
        // not found.
        std::error_code ec;
        // A GP gone or refused stays in the season, named, until it is removed.
        if (!std::filesystem::is_regular_file(file, ec))
            rows.push_back({std::to_string(i + 1), "", files_[i] + ": " + MessageText("frase_file_not_found")});
        else if (!gp::OpenGp(file, gp, &error))
            rows.push_back({std::to_string(i + 1), "", files_[i] + ": " + error});
        else
            rows.push_back({std::to_string(i + 1), gp.Read(gp::kConfig, gp::kDate), gp.Read(gp::kConfig, gp::kName)});
    }
    Grid().Fill(rows);
    // The wanted row is held to the last one: after the third of three GPs is removed, select is 2
    // and row 1 is selected.
    if (!files_.empty())
        Grid().Select(std::min(select, static_cast<int>(files_.size()) - 1));
    RefreshMessages();
}

bool SeasonGpsScreen::Keep(std::vector<std::string> files)
{
    std::string error;
    // Saved first: on failure files_ and season_ still hold the old list, and the callers leave
    // the grid as it is.
    if (!store_.SaveGps(season_.id, files, &error)) {
        ReportFileFailure(error);
        return false;
    }
    files_ = std::move(files);
    season_.gpFiles = files_;
    // Called once both copies hold the new list, so a listener that reads them back finds the
    // saved state.
    if (changed_)
        changed_();
    return true;
}

void SeasonGpsScreen::Add()
{
    // The callback runs later, when a file is picked, so this screen must still exist then. The
    // files passed here are those the picker leaves out.
    picker_.Open(folder_, files_, season_.name, [this](const std::string& file) {
        std::vector<std::string> files = files_;
        files.push_back(file);
        if (Keep(std::move(files)))
            Fill(static_cast<int>(files_.size()) - 1);
        // Shown again whether or not the save succeeded, since the picker has hidden itself by
        // then.
        ShowList();
    });
}

void SeasonGpsScreen::Remove()
{
    const int row = Grid().Selected();
    if (!Confirm("frase_delete"))
        return;
    std::vector<std::string> files = files_;
    files.erase(files.begin() + row);
    // The next GP has moved up into the freed row, so the same row number selects it.
    if (Keep(std::move(files)))
        Fill(row);
}

void SeasonGpsScreen::Move(int by)
{
    const int row = Grid().Selected();
    const int to = row + by;
    // The first row cannot go up (0 - 1 = -1) nor the last one down; neither case saves anything.
    if (to < 0 || to >= static_cast<int>(files_.size()))
        return;
    std::vector<std::string> files = files_;
    // Neighbours change places: moving row 2 of A, B, C up gives A, C, B, and the selection
    // follows C to row 1.
    std::swap(files[static_cast<std::size_t>(row)], files[static_cast<std::size_t>(to)]);
    if (Keep(std::move(files)))
        Fill(to);
}

} // namespace quen
