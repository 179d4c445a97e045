// The list-screen pattern of the championship screens (GP list, drivers,
// corrections, zones, and the qualifying and race lists built on them).
//
// A list screen is a page of the screen frame with column headings above a
// ListGrid (list_grid.h) that mirrors one section of the GP file, a table of
// keys, editor dialogs (ListEditor, list_editor.h) and an optional help
// window. A screen is configured, not programmed:
//
//     ListScreen screen({{{UpperCase(Word("word_number")), 224, 150},     // headings (top 199 unless set)
//                         {UpperCase(Word("word_name")), 380, 421}},
//                        {224, 238, 577, 374},                             // the grid
//                        {150, 400}});                                     // its column widths
//     screen.SetKeys({{key::Insert, Needs::Nothing, [&] { Add(); }},
//                     {key::Delete, Needs::Row, [&] { Remove(); }}});
//     screen.SetHelp({{"INS", UpperCase(Word("word_insert"))}, ...});
//
// Keys are tested in the table's order after ESC, which always hides the
// screen (back to the page underneath) and F1, which shows the help window
// when there is one. An entry that needs a row does nothing at all when the
// selected row is empty (its first cell, unless SetRowEmptyTest says what
// empty means for that list), so an empty list (one empty row) ignores
// Delete, Enter and the like while Insert fills that row (ListGrid::AddRow).
// Enter, Insert and Delete never reach the grid; other keys that are in no
// entry do (arrows, Page Up / Down, Ctrl+Home, Ctrl+End).
//
// Messages use the message box of the screen frame: Confirm asks a frase_
// question (true on yes), Inform shows a text ending in " [ENTER]",
// ReportFileFailure tells the operator and the log that a file could not be
// read or written, TellFileMissing that a GP file is gone, TellOutcome why a
// change of the GP file did not go through.
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_outcome.h"
#include "gp/screens/list_grid.h"
#include "screens/frame_page.h"
#include "screens/help_window.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace quen {

struct ListHeading {
    std::string text; // shown as given
    int left = 0, width = 0;
};

struct ListScreenLayout {
    std::vector<ListHeading> headings; // 33 high, white on steel blue
    QRect grid;
    std::vector<int> columns; // widths, left to right
    int headingTop = 199;
};

enum class Needs { Nothing, Row };

struct ListKey {
    std::uint16_t key = 0;
    Needs needs = Needs::Nothing;
    std::function<void()> action;
};

class ListScreen : public FramePage {
public:
    explicit ListScreen(const ListScreenLayout& layout, QWidget* parent = nullptr);
    ~ListScreen() override;

    ListGrid& Grid() const { return *grid_; }
    const std::vector<QLabel*>& Headings() const { return headings_; }
    void SetKeys(std::vector<ListKey> keys) { keys_ = std::move(keys); }
    // What makes the selected row empty for Needs::Row; by default its first
    // cell being empty.
    void SetRowEmptyTest(std::function<bool()> test) { rowEmpty_ = std::move(test); }
    // The message line, and the one shown while the list has no entry: the
    // keys that make its first row stay in sight. Refreshed after every key
    // and whenever the list is shown or read again.
    void SetListMessages(std::string normal, std::string whenEmpty);
    void RefreshMessages();
    // What makes the list empty; by default the grid's own empty row.
    void SetListEmptyTest(std::function<bool()> test) { listEmpty_ = std::move(test); }
    bool ListEmpty() const;
    // The help window's lines (key name, action text); F1 shows it.
    void SetHelp(const std::vector<HelpLine>& lines);
    HelpWindow* Help() const { return help_.get(); }

    // Shows the page with the grid holding the keyboard.
    void ShowList();

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    std::vector<QLabel*> headings_;
    ListGrid* grid_;
    std::vector<ListKey> keys_;
    std::function<bool()> rowEmpty_;
    std::function<bool()> listEmpty_;
    std::string messages_, emptyMessages_;
    std::unique_ptr<HelpWindow> help_;
};

// The help window of the list screens: the heading, then a 100-pixel yellow
// key cell and a 178-pixel grey action cell per line, rows 39 pixels apart.
HelpWindow* MakeListHelp(const std::vector<HelpLine>& lines);

// CR + upper(LanguageText(frase)); true on yes.
bool Confirm(const char* frase);
// CR + upper(text) + " [ENTER]"; the answer is ignored.
void Inform(const std::string& text);
// Logs the failure and shows it.
void ReportFileFailure(const std::string& error);
// A GP file gone since the list was read: file_not_found with its name.
void TellFileMissing(const std::filesystem::path& file);
// Why a listing or report of gpFile was not written: the file is gone when the
// writer gave no reason, otherwise the reason, logged and shown.
void ReportNotWritten(const std::filesystem::path& gpFile, const std::string& error);
// A listing of gpFile written: showListing shows it on the printer page;
// otherwise why it was not (ReportNotWritten).
void ShowListingOrTell(bool written, const std::filesystem::path& gpFile, const std::string& error,
                       const std::function<void()>& showListing);
// frase_cancel, then frase_shure: true on two yes answers.
bool ConfirmCancel();
// The box of a qualifying or race order that the run refuses.
std::string InvalidOrderMessage();
// Opens the GP file into gp; a file that cannot be read is reported (false).
bool OpenGpTold(const std::filesystem::path& file, IniStore& gp);
// Tells a refused change (its deny message) or a failed one; true when done.
bool TellOutcome(const gp::Outcome& outcome);

} // namespace quen
