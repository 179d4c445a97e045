/*
 * Lists the GPs of a folder that the caller does not already hold, and hands the chosen file to
 * the callback given to Open. Open fills files_ and the grid in the same order, so a selected row
 * is also an index into files_; the empty tests and Choose rely on that.
 */
#include "seasons/screens/gp_picker_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/gp_list.h"

#include <algorithm>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

ListScreenLayout Layout()
{
    return {{{UpperText("word_date"), 224, 150}, {UpperText("word_name"), 380, 421}}, {224, 238, 577, 374}, {150, 400}};
}

} // namespace

GpPickerScreen::GpPickerScreen(QWidget* parent) : ListScreen(Layout(), parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - season gp choice"));
    SetTitleB(Word("word_list") + " " + Word("word_gps"));
    SetKeys({{key::Enter, Needs::Row, [this] { Choose(); }}});
    SetRowEmptyTest([this] {
        const int row = Grid().Selected();
        return row < 0 || row >= static_cast<int>(files_.size());
    });
    SetListEmptyTest([this] { return files_.empty(); });
    SetListMessages("[ESC] " + Word("word_close") + "  [ENTER] " + Word("word_add"), "[ESC] " + Word("word_close"));
}

void GpPickerScreen::Open(const std::filesystem::path& folder, const std::vector<std::string>& held,
                          const std::string& title, Pick pick)
{
    pick_ = std::move(pick);
    SetTitleA(title);
    files_.clear();
    ListGrid::Rows rows;
    for (const gp::GpListEntry& entry : gp::LoadGpList(folder)) {
        // A held GP is left out of both lists at once, which keeps rows and files in step. File
        // names are compared exactly, letter case included.
        if (std::find(held.begin(), held.end(), entry.file) != held.end())
            continue;
        files_.push_back(entry.file);
        rows.push_back({entry.date, entry.name});
    }
    Grid().Fill(rows);
    ShowList();
}

void GpPickerScreen::Choose()
{
    // There is no range check here: Enter is registered as needing a row. The name is copied
    // because the callback may open this list again and refill files_.
    const std::string file = files_[static_cast<std::size_t>(Grid().Selected())];
    // Hidden before the callback runs, so the callback can bring up its own list.
    hide();
    if (pick_)
        pick_(file);
}

} // namespace quen
