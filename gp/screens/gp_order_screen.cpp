/*
 * Lists and edits one starting order, either the qualifying's or a single race's; an empty race in
 * order_ means qualifying, and that test picks the layout, window title, default lane and listing.
 * Each edit opens the GP file afresh, checks whether the order has started, asks the operator, and
 * then lets a gp function change the file through RunTool. RunTool reloads the grid from the file,
 * so the grid is never edited directly. Open has to set the file before any key is used.
 */
#include "gp/screens/gp_order_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/screens/lane_sample.h"
#include "results/listings/gp_listings.h"
#include "screens/message_box.h"

#include <algorithm>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// The columns of both layouts are spaced alike: each starts 6 after the end of the one before, as
// in 143 + 147 + 6 = 296. The last one ends with the grid: 702 + 174 = 143 + 733 = 876.
ListScreenLayout Layout(bool race)
{
    if (race)
        return {{{UpperText("word_order"), 143, 147},
                 {UpperText("word_number"), 296, 147},
                 {UpperText("word_name"), 449, 247},
                 {UpperText("word_slot"), 702, 174}},
                {143, 238, 733, 374},
                {150, 150, 250, 150}};
    return {{{UpperText("word_order"), 141, 147},
             {UpperText("word_pilot"), 294, 147},
             {UpperText("word_name"), 447, 247},
             {UpperText("word_slot"), 700, 174}},
            {141, 230, 733, 374},
            {150, 150, 250, 150},
            191}; // clear of the grid, which starts higher than on the other lists
}

// Has to match the place of row.slot in the rows built by Reload, since both the colour sample and
// ChangeLane go by it.
constexpr int kLaneColumn = 3;

} // namespace

// The base class is initialised first, so Layout reads order.race before order is moved into
// order_. The body must use order_, as the parameter has been emptied by then.
GpOrderScreen::GpOrderScreen(gp::OrderId order, std::function<void()> showListing, QWidget* parent)
    : ListScreen(Layout(!order.race.empty()), parent), order_(std::move(order)), showListing_(std::move(showListing)),
      editor_({409, 138, 16, 160, 190, 186, 0, 0}, {{32, UpperText("word_pilot"), FieldKind::WholeNumber, "", 0},
                                                    {71, UpperText("word_slot"), FieldKind::WholeNumberOrEmpty, "", 0}})
{
    setWindowTitle(order_.race.empty() ? QStringLiteral("Quenvarith - qualifying order")
                                       : QStringLiteral("Quenvarith - race order"));
    Grid().setItemDelegateForColumn(kLaneColumn, new LaneSampleDelegate(&Grid()));
    // With nothing to add, this call still installs the common keys, help lines and messages.
    AddKeys({}, {});
}

// Extra keys and help add up over several calls, and the whole key table is rebuilt each time
// because SetKeys is given the complete set. The extras go between the common keys and F6.
void GpOrderScreen::AddKeys(std::vector<ListKey> keys, const std::vector<HelpLine>& help)
{
    keys_.insert(keys_.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
    help_.insert(help_.end(), help.begin(), help.end());
    std::vector<ListKey> all = {{key::Insert, Needs::Nothing, [this] { Add(); }},
                                {key::Delete, Needs::Row, [this] { Remove(); }},
                                {key::Enter, Needs::Row, [this] { ChangeLane(); }}};
    all.insert(all.end(), keys_.begin(), keys_.end());
    all.push_back({key::F6, Needs::Row, [this] { Print(); }});
    SetKeys(std::move(all));
    std::vector<HelpLine> lines = {
        {"INS", UpperText("word_insert")}, {"DEL", UpperText("word_delete")}, {"ENTER", UpperText("word_edit")}};
    lines.insert(lines.end(), help_.begin(), help_.end());
    lines.push_back({"F6", UpperText("word_print")});
    SetHelp(lines);
    // An empty order shows the keys that fill it: Insert and the tools that
    // need no row (the qualifying's sequence and draw).
    std::string firstRow = "  [INS] " + Word("word_insert");
    // Keys and help lines are paired by position, so callers must pass both in the same order. For
    // the qualifying's F2 and F3, which need no row, both are appended; the race's slot tools need
    // a row and are left out.
    for (std::size_t i = 0; i < keys_.size() && i < help_.size(); ++i)
        if (keys_[i].needs == Needs::Nothing)
            firstRow += "  [" + help_[i].key + "] " + help_[i].description;
    SetListMessages("[ESC] " + Word("word_close") + "  [F1] " + Word("word_help"),
                    "[ESC] " + Word("word_close") + firstRow + "  [F1] " + Word("word_help"));
}

void GpOrderScreen::Open(const std::filesystem::path& gpFile, const std::string& titleA, const std::string& what,
                         const std::string& race)
{
    file_ = gpFile;
    // Only a race screen takes the new number. A qualifying screen keeps its empty race, which is
    // what marks it as qualifying.
    if (!order_.race.empty())
        order_ = gp::OrderId::Race(race);
    SetTitleA(titleA);
    SetTitleB(Word("word_order") + " " + what);
    Reload();
    ShowList();
}

void GpOrderScreen::Reload()
{
    IniStore gp;
    OpenGpTold(file_, gp); // what could be read is shown all the same
    ListGrid::Rows rows;
    for (const gp::OrderRow& row : gp::ReadOrder(gp, order_))
        rows.push_back({row.position, row.pilot, row.name, row.slot});
    Grid().Fill(rows);
    RefreshMessages();
}

void GpOrderScreen::RunTool(const std::function<gp::Outcome()>& tool)
{
    // The outcome is told before the reload, and the reload follows even a refusal, so the grid
    // shows what the file holds now.
    TellOutcome(tool());
    Reload();
}

// A refusal is told before the editor opens: once started, nothing typed
// could be kept.
void GpOrderScreen::Add()
{
    IniStore gp;
    if (!OpenGpTold(file_, gp))
        return;
    if (gp::OrderStarted(gp, order_)) {
        // The call is made with empty values only to obtain the tool's own refusal for a started
        // order, so the wording stays in one place.
        TellOutcome(gp::InsertOrderEntry(file_, order_, "", ""));
        return;
    }
    // The editor is shared with ChangeLane, which locks the first field, so both fields are
    // unlocked before they are filled.
    editor_.SetEditable(0, true);
    editor_.SetEditable(1, true);
    editor_.SetValue(0, "");
    // Qualifying proposes the configured lane; a race entry starts with an empty slot.
    editor_.SetValue(1, order_.race.empty() ? GetParameter("slot_qualifying") : std::string());
    if (!editor_.Ask())
        return;
    RunTool([&] { return gp::InsertOrderEntry(file_, order_, editor_.Value(0), editor_.Value(1)); });
    // Selects the last row of the reloaded grid, so that an entry added at the end is the one
    // selected.
    Grid().Select(Grid().RowTotal() - 1);
}

void GpOrderScreen::Remove()
{
    const int row = Grid().Selected();
    IniStore gp;
    if (!OpenGpTold(file_, gp))
        return;
    if (gp::OrderStarted(gp, order_)) {
        TellOutcome(gp::DeleteOrderEntry(file_, order_, row));
        return;
    }
    if (!Confirm("frase_delete"))
        return;
    RunTool([&] { return gp::DeleteOrderEntry(file_, order_, row); });
    // Keeps the selection at the same place, or moves it to the new last row: deleting row 4 of
    // rows 0 to 4 leaves four rows, and min(4, 3) selects row 3.
    Grid().Select(std::min(row, Grid().RowTotal() - 1));
}

void GpOrderScreen::ChangeLane()
{
    const int row = Grid().Selected();
    IniStore gp;
    if (!OpenGpTold(file_, gp))
        return;
    if (gp::OrderStarted(gp, order_)) {
        TellOutcome(gp::SetOrderSlot(file_, order_, row, ""));
        return;
    }
    // Column 1 holds the pilot number. It is shown locked, because only the lane is changed here.
    editor_.SetValue(0, Grid().Text(row, 1));
    editor_.SetValue(1, Grid().Text(row, kLaneColumn));
    editor_.SetEditable(0, false);
    editor_.SetEditable(1, true);
    const bool confirmed = editor_.Ask();
    // Unlocked again before the answer is looked at, so that cancelling does not leave the shared
    // editor with a locked field.
    editor_.SetEditable(0, true);
    if (!confirmed)
        return;
    RunTool([&] { return gp::SetOrderSlot(file_, order_, row, editor_.Value(1)); });
    Grid().Select(row);
}

void GpOrderScreen::Print()
{
    std::string error;
    const bool written = order_.race.empty() ? WriteQualifyingOrderListing(file_, &error)
                                             : WriteRaceOrderListing(file_, order_.race, &error);
    // The listing writers report success and fill error; the shared helper then either shows the
    // listing or tells the failure.
    ShowListingOrTell(written, file_, error, showListing_);
}

} // namespace quen
