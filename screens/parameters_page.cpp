/*
 * Lists the configuration's parameters in a two-column grid and writes edits back. Fill must run
 * before the page is of use: it builds the rows together with keys_, whose index is the grid row,
 * and EditRow uses that to turn the current row into a parameter key. An accepted edit goes to the
 * grid and then to the configuration, while F6 lists what the grid holds.
 */
#include "screens/parameters_page.h"

#include "console/port_finder.h"
#include "foundation/configuration.h"
#include "foundation/parameter_ranges.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "results/listings/parameters_listing.h"
#include "screens/message_box.h"
#include "screens/parameter_edit_window.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/string_grid.h"

#include <QLabel>
#include <QTableWidget>

namespace quen {

ParametersPage::ParametersPage(std::function<void()> showListing, QWidget* parent)
    : FramePage(parent), showListing_(std::move(showListing))
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_parameters"));
    setWindowTitle(TitleB()->text()); // the page can be told from outside (task lists, test drivers)
    SetMessages("[ESC] " + LanguageText("word_close") + "  [ENTER] " + LanguageText("word_edit") + "  [F6] " +
                LanguageText("word_print"));
    MakeStaticText(this, {48, 199, 447, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_name"))));
    MakeStaticText(this, {501, 199, 476, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_value"))));
    grid_ = MakeStringGrid(this, {48, 238, 929, 374}, 2, 450);
}

void ParametersPage::Fill()
{
    keys_.clear();
    std::vector<std::vector<std::string>> rows;
    const std::vector<ParameterRow> shown = ParameterPageRows();
    // The key comes from ParameterList(), the description and value from ParameterPageRows(),
    // matched by index alone. Both must keep the same order, and the list must be at least as
    // long, or an edit would land on another parameter.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        keys_.push_back(Config().ParameterList()[i].first);
        rows.push_back({shown[i].first, shown[i].second});
    }
    FillGridRows(grid_, rows);
    grid_->setFocus();
}

bool ParametersPage::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape: hide(); return true;
    case key::Enter: EditRow(grid_->currentRow()); return true;
    case key::F6: PrintList(); return true;
    case key::Home: ShowRow(0); return true;
    case key::End: ShowRow(grid_->rowCount() - 1); return true;
    default: return false;
    }
}

void ParametersPage::EditRow(int row)
{
    // currentRow() is -1 when no cell is current, so Enter on an empty grid ends here.
    if (row < 0 || row >= static_cast<int>(keys_.size()))
        return;
    // A numeric parameter takes only what the sessions can use.
    const std::optional<ParameterRange> range = RangeOfParameter(keys_[row]);
    // Holds range by reference, which works because Ask is modal and drops the acceptor before it
    // returns. Without a range the text passes unchanged.
    auto accept = [&range](std::string& typed) {
        if (!range)
            return true;
        if (std::optional<std::string> stored = AcceptedValue(*range, typed)) {
            typed = *stored;
            return true;
        }
        ShowFailure(LanguageText("frase_value_out_of_range") + ": " + RangeText(*range));
        return false;
    };
    std::vector<ConsoleChoice> consoles;
    // The offer has to precede Ask, since it fills the shared dialog that Ask then opens. For
    // other parameters consoles stays empty and the loop below does nothing.
    if (keys_[row] == "comm_port")
        consoles = OfferConsoles(GridCell(grid_, row, 1));
    std::string value;
    if (!TheParameterEdit().Ask(GridCell(grid_, row, 0), GridCell(grid_, row, 1), &value, accept))
        return;
    // A USB console picked is chosen by the type; the port stays as it was.
    for (const ConsoleChoice& console : consoles)
        if (Utf8ToCp1252(console.value) == value) {
            // A serial pick sets RS232 here and goes on to store the port; a USB pick sets USB and
            // returns. A typed port that matches no console leaves comm_type alone.
            SetRowValue("comm_type", console.usb ? "USB" : "RS232");
            if (console.usb)
                return;
        }
    SetGridCell(grid_, row, 1, value);
    // A file that cannot be written is shown by the configuration's failure
    // handler; the grid keeps the edit, as memory does.
    Config().EditParameter(keys_[row], value);
}

std::vector<ConsoleChoice> ParametersPage::OfferConsoles(const std::string& port)
{
    const ProgramValues& program = Program();
    std::vector<ConsoleChoice> consoles = FindConsoleChoices(program.usbIdsValid, program.usbVid, program.usbPid,
                                                             deviceRoots_);
    std::vector<std::string> lines;
    for (const ConsoleChoice& console : consoles)
        lines.push_back(Utf8ToCp1252(console.value));
    // The port set now, when it is not there, is said first.
    std::string note = SerialPortPresent(Cp1252ToUtf8(port), deviceRoots_)
                           ? std::string()
                           : port + " " + LanguageText("frase_port_not_present") + ". ";
    // If the set port is missing and consoles were found, the note reads: port, not-present
    // phrase, full stop, found phrase, key hint.
    note += consoles.empty() ? LanguageText("frase_no_port_found")
                             : LanguageText("frase_ports_found") + "  " + LanguageText("frase_port_pick_keys");
    TheParameterEdit().OfferChoices(note, std::move(lines));
    return consoles;
}

void ParametersPage::SetRowValue(const std::string& key, const std::string& value)
{
    // A key without a row on the page changes neither the grid nor the configuration.
    for (std::size_t r = 0; r < keys_.size(); ++r)
        if (keys_[r] == key) {
            SetGridCell(grid_, static_cast<int>(r), 1, value);
            Config().EditParameter(key, value);
        }
}

void ParametersPage::ShowRow(int row)
{
    // Covers the empty grid: Home asks for row 0 of 0, End for row -1.
    if (row < 0 || row >= grid_->rowCount())
        return;
    // As Page Down does: the whole row selected and scrolled into sight.
    grid_->setCurrentCell(row, 0);
    grid_->scrollToItem(grid_->item(row, 0));
}

void ParametersPage::PrintList()
{
    std::vector<ParameterRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r)
        rows.emplace_back(GridCell(grid_, r, 0), GridCell(grid_, r, 1));
    std::string error;
    if (!WriteParametersListing(rows, &error)) {
        ShowFailure(error);
        return;
    }
    if (showListing_)
        showListing_();
}

// Tied to hiding rather than to Escape, so a hide() from elsewhere reloads too; the next Fill then
// reads the fresh list.
void ParametersPage::hideEvent(QHideEvent* event)
{
    FramePage::hideEvent(event);
    LoadLanguage();
    LoadParameters();
}

} // namespace quen
