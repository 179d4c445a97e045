/*
 * Gives the list screens their common frame, a grid under headings with a message line and a help
 * window, and the message boxes that go with list and file work. A key passes through KeyDown: ESC
 * and F1 are handled first, then the table keys_ picks the action, and the message line is worked
 * out again after it. A screen can replace the grid's own tests for an empty list or row with
 * listEmpty_ and rowEmpty_. The free functions below turn the results of file operations into
 * messages.
 */
#include "gp/screens/list_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

namespace quen {

ListScreen::ListScreen(const ListScreenLayout& layout, QWidget* parent) : FramePage(parent)
{
    SetTitleA(OwnerTitle());
    for (const ListHeading& h : layout.headings)
        headings_.push_back(MakeStaticText(this, {h.left, layout.headingTop, h.width, 33}, colors::kSteelBlue,
                                           colors::kWhite, 24, ToQt(h.text)));
    grid_ = new ListGrid(this, layout.grid, layout.columns);
}

ListScreen::~ListScreen() = default;

void ListScreen::SetHelp(const std::vector<HelpLine>& lines) { help_.reset(MakeListHelp(lines)); }

void ListScreen::SetListMessages(std::string normal, std::string whenEmpty)
{
    messages_ = std::move(normal);
    emptyMessages_ = std::move(whenEmpty);
    RefreshMessages();
}

bool ListScreen::ListEmpty() const { return listEmpty_ ? listEmpty_() : grid_->IsEmptyList(); }

void ListScreen::RefreshMessages()
{
    if (!messages_.empty()) // a screen that sets its line itself keeps it
        SetMessages(ListEmpty() && !emptyMessages_.empty() ? emptyMessages_ : messages_);
}

void ListScreen::ShowList()
{
    RefreshMessages();
    ShowPage();
    grid_->setFocus();
}

bool ListScreen::KeyDown(const KeyPress& key)
{
    // Any modifier other than Shift alone leaves the key unhandled, ESC included.
    if (key.shift != 0 && key.shift != shift::Shift)
        return false;
    if (key.key == key::Escape) {
        if (help_)
            help_->hide();
        hide();
        return true;
    }
    if (key.key == key::F1 && help_) {
        help_->Open();
        return true;
    }
    for (const ListKey& entry : keys_) {
        if (entry.key != key.key)
            continue;
        // With no row to work on, the key is used up without a message and the action does not
        // run.
        if (entry.needs == Needs::Row && (rowEmpty_ ? rowEmpty_() : grid_->SelectedIsEmpty()))
            return true;
        if (entry.action)
            entry.action();
        // The action may have added the first entry or removed the last, which changes the line to
        // show.
        RefreshMessages();
        return true;
    }
    // Enter and the editing keys never reach the grid, even when unused here.
    return key.key == key::Enter || key.key == key::Insert || key.key == key::Delete;
}

// The caller takes over the new window, as SetHelp does by putting it in help_.
HelpWindow* MakeListHelp(const std::vector<HelpLine>& lines)
{
    constexpr int kMargin = 32, kKeyWidth = 100, kGap = 6, kActionWidth = 178, kFirstTop = 30, kStep = 39;
    HelpLayout layout;
    layout.titleLeft = kMargin;
    layout.titleTop = kFirstTop;
    layout.titleWidth = kKeyWidth + kGap + kActionWidth;
    layout.keyLeft = kMargin;
    layout.keyWidth = kKeyWidth;
    layout.descriptionLeft = kMargin + kKeyWidth + kGap;
    layout.descriptionWidth = kActionWidth;
    layout.descriptionBackground = colors::kGray;
    // The lines start one step below the title: two lines give tops 69 and 108 and a height of 108
    // + 33 + 30 = 171, no lines a height of 30 + 33 + 30 = 93.
    for (std::size_t i = 0; i < lines.size(); ++i)
        layout.tops.push_back(kFirstTop + kStep * static_cast<int>(i + 1));
    layout.width = 2 * kMargin + layout.titleWidth;
    layout.height = (layout.tops.empty() ? kFirstTop : layout.tops.back()) + 33 + kFirstTop;
    return new HelpWindow(layout, lines);
}

bool Confirm(const char* frase) { return ShowMessageBox("\r" + UpperCase(LanguageText(frase))) == kResultYes; }

void Inform(const std::string& text) { ShowMessageBox("\r" + UpperCase(text) + " [ENTER]"); }

void TellFileMissing(const std::filesystem::path& file)
{
    ShowMessageBox("\r" +
                   UpperCase(LanguageText("frase_file_not_found") + " \"" + file.filename().string() + "\" [ENTER]"));
}

void ReportNotWritten(const std::filesystem::path& gpFile, const std::string& error)
{
    // An empty error text stands for a missing file, which is shown but not logged; any other text
    // is both.
    if (error.empty())
        TellFileMissing(gpFile);
    else
        ReportFileFailure(error);
}

void ShowListingOrTell(bool written, const std::filesystem::path& gpFile, const std::string& error,
                       const std::function<void()>& showListing)
{
    if (!written)
        ReportNotWritten(gpFile, error);
    else if (showListing)
        showListing();
}

// The second question is asked only after a yes to the first; true means the operator does want to
// cancel.
bool ConfirmCancel() { return Confirm("frase_cancel") && Confirm("frase_shure"); }

std::string InvalidOrderMessage()
{
    return UpperCase(LanguageText("frase_invalid_data")) + "\r" + UpperCase(LanguageText("frase_verify_order")) +
           "\r[ENTER]";
}

void ReportFileFailure(const std::string& error)
{
    // Logged before the box opens, so the entry does not wait for the operator's answer, and in
    // the text's own letter case.
    LogEvent("gp : " + error);
    ShowMessageBox("\r" + UpperCase(error) + " ! [ENTER]");
}

// On false the operator has already been told, so a caller only has to stop.
bool OpenGpTold(const std::filesystem::path& file, IniStore& gp)
{
    std::string error;
    if (gp::OpenGp(file, gp, &error))
        return true;
    ReportFileFailure(error);
    return false;
}

// A refusal gets its own message and no log entry here; an outcome neither refused nor done is a
// failure and is logged as well as shown.
bool TellOutcome(const gp::Outcome& outcome)
{
    if (outcome.Refused())
        ShowMessageBox(gp::RefusalMessage(outcome));
    else if (!outcome.Done())
        ReportFileFailure(outcome.error);
    return outcome.Done();
}

} // namespace quen
