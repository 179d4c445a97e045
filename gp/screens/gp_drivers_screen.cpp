/*
 * Builds the driver list of a championship on NumberedListScreen, which is handed the [pilots]
 * section with the functions that add and rename, and supplies deleting, printing, speaking,
 * searching and picking from the register itself. Deleting and picking change the GP file first
 * and the grid only when the outcome is good, so both keep showing the same drivers. Searching and
 * speaking work on the grid alone. Without a register the F7 key, its texts and the name
 * completion are all left out.
 */
#include "gp/screens/gp_drivers_screen.h"

#include "announce/announcer.h"
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"
#include "gp/gp_drivers.h"
#include "gp/screens/register_picker.h"
#include "results/listings/gp_listings.h"
#include "screens/message_box.h"
#include "screens/name_register.h"
#include "screens/type_ahead.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpDriversScreen::GpDriversScreen(Announcer& announcer, std::function<void()> showListing, const NameRegister* names,
                                 QWidget* parent)
    : NumberedListScreen({gp::kPilots, gp::AddDriver, gp::RenameDriver}, {553, 97, 32, 153, 191, 330}, 31, parent),
      announcer_(announcer), showListing_(std::move(showListing)), names_(names)
{
    setWindowTitle(QStringLiteral("Quenvarith - drivers"));
    SetTitleB(Word("word_list") + " " + Word("word_pilots"));
    const std::string fromRegister = names_ ? "  [F7] " + Word("word_register") : "";
    SetListMessages("[ESC] " + Word("word_close") + fromRegister + "  [F1] " + Word("word_help"),
                    "[ESC] " + Word("word_close") + "  [INS] " + Word("word_insert") + fromRegister + "  [F1] " +
                        Word("word_help"));
    std::vector<ListKey> keys = {
        {key::Insert, Needs::Nothing, [this] { Add(); }}, {key::Delete, Needs::Row, [this] { Delete(); }},
        {key::Enter, Needs::Row, [this] { Rename(); }},   {key::F6, Needs::Row, [this] { Print(); }},
        {key::F10, Needs::Row, [this] { Pronounce(); }},  {key::F5, Needs::Nothing, [this] { Locate(); }}};
    std::vector<HelpLine> help = {{"INS", UpperText("word_insert")}, {"DEL", UpperText("word_delete")},
                                  {"ENTER", UpperText("word_edit")}, {"F5", UpperText("word_locate")},
                                  {"F6", UpperText("word_print")},   {"F10", UpperText("word_pronouce")}};
    // F7 is bound only here, which is why AddFromRegister can use names_ without a null test. The
    // screen does not own the register, so it must outlive the screen.
    if (names_) {
        keys.push_back({key::F7, Needs::Nothing, [this] { AddFromRegister(); }});
        help.push_back({"F7", UpperText("word_register")});
        AttachTypeAhead(Editor().Field(0), names_);
    }
    SetKeys(std::move(keys));
    SetHelp(help);
}

void GpDriversScreen::AddFromRegister()
{
    // A driver the championship has already is not offered again.
    auto inChampionship = [this](const std::string& name) {
        // Rows without a number are passed over, so a name left in one does not keep a driver from
        // being offered.
        for (int r = 0; r < Grid().RowTotal(); ++r)
            if (!Grid().Text(r, 0).empty() && names_->SameDriver(Grid().Text(r, 1), name))
                return true;
        return false;
    };
    RegisterPicker picker(*names_, inChampionship, this);
    const std::vector<std::string> chosen = picker.Ask();
    for (const std::string& driver : chosen) {
        // One upper-case copy goes to both file and grid, so the new row reads the same after a
        // reload.
        const std::string name = UpperCase(driver);
        const gp::Outcome added = gp::AddDriver(File(), name);
        // The first failure ends the run, but what was added before it stays: if the second of
        // three fails, the first is kept in file and grid and the third is not tried.
        if (!TellOutcome(added))
            break;
        Grid().SetRow(Grid().AddRow(), {added.number, name});
    }
    RefreshMessages();
}

void GpDriversScreen::Delete()
{
    const int row = Grid().Selected();
    // Whether deletion is barred is judged from the file as it is now, not from what the grid
    // shows.
    IniStore gp;
    if (!OpenGpTold(File(), gp))
        return;
    // The rule is told before the question, as the driver cannot go anyway.
    if (gp::DriversFrozen(gp)) {
        ShowMessageBox(gp::RefusalMessage(gp::Outcome::Refuse("frase_delete_deny")));
        return;
    }
    if (!Confirm("frase_delete"))
        return;
    if (TellOutcome(gp::DeleteDriver(File(), Grid().Text(row, 0))))
        Grid().RemoveRow(row);
}

void GpDriversScreen::Print()
{
    std::string error;
    if (!WriteDriversListing(File(), &error)) {
        // A false result with no error text means there is no failure to report, so it ends
        // quietly.
        if (!error.empty())
            ReportFileFailure(error);
        return;
    }
    if (showListing_)
        showListing_();
}

void GpDriversScreen::Pronounce() { announcer_.SpeakNormal(Grid().Text(Grid().Selected(), 1), false); }

void GpDriversScreen::Locate()
{
    std::string typed;
    if (!InputString(UpperText("word_locate"), "", &typed))
        return;
    IniStore::Pairs rows;
    // Pairs are collected in row order, so the index LocateDriver returns is also the grid row: 2
    // selects the third row. A negative result leaves the selection alone.
    for (int r = 0; r < Grid().RowTotal(); ++r)
        rows.push_back({Grid().Text(r, 0), Grid().Text(r, 1)});
    const int found = gp::LocateDriver(rows, typed);
    if (found >= 0)
        Grid().Select(found);
}

} // namespace quen
