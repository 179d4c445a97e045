/*
 * Lists the championships of a folder and creates, edits, deletes, exports, imports or opens them.
 * The grid shows only date and name, so files_ holds the file name for the same row index, and
 * each change to the rows has to be made in both. Reload fills the two together, Create and Delete
 * adjust them in step, and Import simply reloads. Settings pass through the shared editor and are
 * written only when it is confirmed; Select hands the name and full path to the menu page.
 */
#include "gp/screens/gp_list_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/gp_list.h"
#include "gp/screens/gp_menu_page.h"
#include "gp/screens/gp_settings_editor.h"
#include "screens/message_box.h"
#include "screens/password_windows.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

ListScreenLayout Layout()
{
    return {{{UpperText("word_date"), 224, 150}, {UpperText("word_name"), 380, 421}}, {224, 238, 577, 374}, {150, 400}};
}

// Passed as the date when settings are made new in Create or read from a file in Edit.
std::string Today() { return gp::DateText(gp::SystemNow()); }

} // namespace

GpListScreen::GpListScreen(const std::filesystem::path& folder, GpSettingsEditor& editor, GpMenuPage& menu,
                           QWidget* parent)
    : ListScreen(Layout(), parent), folder_(folder), editor_(editor), menu_(menu)
{
    setWindowTitle(QStringLiteral("Quenvarith - gp list"));
    SetTitleB(Word("word_list") + " " + Word("word_gps"));
    SetKeys({{key::Insert, Needs::Nothing, [this] { Create(); }},
             {key::Delete, Needs::Row, [this] { Delete(); }},
             {key::Enter, Needs::Row, [this] { Edit(); }},
             {key::F2, Needs::Row, [this] { Export(); }},
             {key::F3, Needs::Nothing, [this] { Import(); }},
             {key::F11, Needs::Row, [this] { Select(); }},
             {key::F5, Needs::Nothing, [this] {
                  // The key is bound once in the constructor, while the entry can be set or
                  // replaced later, so it is tested at each press; without one F5 does nothing.
                  if (openSeasons_)
                      openSeasons_();
              }}});
    // A championship whose date is empty is still a file to edit, delete or
    // open: a row is empty only when no file stands behind it.
    SetRowEmptyTest([this] { return FileOfSelected().empty(); });
    SetListEmptyTest([this] { return files_.empty(); });
    // Called with no entry so that the message line and help exist from the start, without F5.
    SetSeasonsEntry({});
}

void GpListScreen::SetSeasonsEntry(std::function<void()> open)
{
    // Must be assigned before the texts are built, as NormalMessages reads it too.
    openSeasons_ = std::move(open);
    const std::string seasons = openSeasons_ ? "  [F5] " + Word("word_seasons") : "";
    SetListMessages(NormalMessages(), "[ESC] " + Word("word_close") + "  [INS] " + Word("word_insert") + seasons +
                                          "  [F1] " + Word("word_help"));
    std::vector<HelpLine> help{{"INS", UpperText("word_insert")},
                               {"DEL", UpperText("word_delete")},
                               {"ENTER", UpperText("word_edit")},
                               {"F2", UpperText("word_export")},
                               {"F3", UpperText("word_import")}};
    if (openSeasons_)
        help.push_back({"F5", UpperText("word_seasons")});
    help.push_back({"F11", UpperText("word_select")});
    SetHelp(help);
}

std::string GpListScreen::NormalMessages() const
{
    return "[ESC] " + Word("word_close") + "  [F11] " + Word("word_select") +
           (openSeasons_ ? "  [F5] " + Word("word_seasons") : "") + "  [F1] " + Word("word_help");
}

void GpListScreen::Open()
{
    Reload();
    ShowList();
}

void GpListScreen::Reload()
{
    // Cleared and refilled in the same loop as the rows, which is what makes row r stand for
    // files_[r].
    files_.clear();
    ListGrid::Rows rows;
    for (const gp::GpListEntry& entry : gp::LoadGpList(folder_)) {
        files_.push_back(entry.file);
        rows.push_back({entry.date, entry.name});
    }
    Grid().Fill(rows);
    RefreshMessages();
}

std::filesystem::path GpListScreen::FileOfSelected() const
{
    // Gives an empty path when no row is selected or the row has no file: with three files, row 3
    // yields one. Callers take that as nothing to do.
    const int row = Grid().Selected();
    return row >= 0 && row < static_cast<int>(files_.size()) ? folder_ / files_[static_cast<std::size_t>(row)]
                                                             : std::filesystem::path();
}

void GpListScreen::Create()
{
    // F10 applies only while the settings dialog is open; RefreshMessages puts the list's own line
    // back on each way out.
    SetMessages("[ESC] " + Word("word_close") + "  [F10] " + Word("word_advanced"));
    gp::GpSettings settings = gp::NewGpSettings(Today());
    const bool confirmed = editor_.Edit(&settings);
    RefreshMessages();
    if (!confirmed)
        return;
    std::string error;
    const std::string file = gp::CreateGp(folder_, settings, gp::SystemNow(), &error);
    // An empty file name is how CreateGp reports failure; no row has been added yet at this point.
    if (file.empty()) {
        ReportFileFailure(error);
        return;
    }
    const int row = Grid().AddRow();
    Grid().SetRow(row, {settings.date, settings.name});
    // Cut or padded to exactly row entries, so the push below lands at index row. With three files
    // and new row 3 the size stays 3 and the file becomes files_[3].
    files_.resize(static_cast<std::size_t>(row));
    files_.push_back(file);
}

void GpListScreen::Edit()
{
    const std::filesystem::path file = FileOfSelected();
    if (file.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Gone since the list was read: its settings are not made anew.
        TellFileMissing(file);
        return;
    }
    SetMessages("[ESC] " + Word("word_close") + "  [F10] " + Word("word_advanced"));
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file, gp, &error)) {
        RefreshMessages();
        ReportFileFailure(error);
        return;
    }
    gp::GpSettings settings = gp::ReadGpSettings(gp, Today());
    const bool confirmed = editor_.Edit(&settings);
    RefreshMessages();
    if (!confirmed)
        return;
    if (!gp::SaveGpSettings(file, settings, &error)) {
        ReportFileFailure(error);
        return;
    }
    // Saving keeps the file name, so only the row's texts change and files_ stays as it is.
    Grid().SetRow(Grid().Selected(), {settings.date, settings.name});
}

void GpListScreen::Delete()
{
    const std::filesystem::path file = FileOfSelected();
    if (file.empty())
        return;
    if (!PasswordGate("enable_ask_password_delete_gp"))
        return;
    // The second question is asked only if the first was confirmed, and refusing either leaves the
    // file alone.
    if (!Confirm("frase_delete") || !Confirm("frase_shure"))
        return;
    const int row = Grid().Selected();
    std::string error;
    // DeleteGp takes the folder and the bare file name, not the joined path. The index is valid
    // because FileOfSelected returned a path for this row.
    if (!gp::DeleteGp(folder_, files_[static_cast<std::size_t>(row)], &error)) {
        ReportFileFailure(error);
        return;
    }
    // Erased at the same index as the grid row, so later rows keep their files: after deleting row
    // 1 of three, the former files_[2] is files_[1].
    files_.erase(files_.begin() + row);
    Grid().RemoveRow(row);
}

void GpListScreen::Export()
{
    // The range is checked here because ExportGp needs the bare name from files_ rather than the
    // path FileOfSelected gives.
    const int row = Grid().Selected();
    if (row < 0 || row >= static_cast<int>(files_.size()))
        return;
    std::string error;
    if (!gp::ExportGp(folder_, files_[static_cast<std::size_t>(row)], &error)) {
        ReportFileFailure(error);
        return;
    }
    ShowMessageBox(gp::ExportDoneMessage(), MessageTone::kSuccess);
}

void GpListScreen::Import()
{
    const gp::ImportResult result = gp::ImportGp(folder_, gp::SystemNow());
    // Two failures are told apart: no file to import gets its own message, while a file that was
    // found but gave no new championship reports the error.
    if (!result.found) {
        ShowMessageBox(gp::ImportMissingMessage());
        return;
    }
    if (result.file.empty()) {
        ReportFileFailure(result.error);
        return;
    }
    ShowMessageBox(gp::ImportDoneMessage(), MessageTone::kSuccess);
    // Read afresh rather than appended, so the new championship appears where LoadGpList places
    // it, with the date and name from its file.
    Reload();
}

void GpListScreen::Select()
{
    const std::filesystem::path file = FileOfSelected();
    if (file.empty())
        return;
    menu_.Open(Grid().Text(Grid().Selected(), 1), file);
}

} // namespace quen
