#include "gp/screens/gp_drivers_screen.h"

#include "announce/announcer.h"
#include "foundation/configuration.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/gp_drivers.h"
#include "results/listings/gp_listings.h"
#include "screens/message_box.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }
std::string Upper(const char* key) { return UpperCase(Word(key)); }

ListScreenLayout Layout()
{
    return {{{Upper("word_number"), 224, 150}, {Upper("word_name"), 380, 421}}, {224, 238, 577, 374}, {150, 400}};
}

// The outcome of a change, told to the operator when it did not go through.
bool Reported(const gp::Outcome& outcome)
{
    if (outcome.Refused())
        ShowMessageBox(gp::RefusalMessage(outcome));
    else if (!outcome.Done())
        ReportFileFailure(outcome.error);
    return outcome.Done();
}

} // namespace

GpDriversScreen::GpDriversScreen(Announcer& announcer, std::function<void()> showListing, QWidget* parent)
    : ListScreen(Layout(), parent), announcer_(announcer), showListing_(std::move(showListing)),
      editor_({553, 97, 32, 153, 191, 330}, {{31, Upper("word_name"), FieldKind::Upper, "", 0}})
{
    setWindowTitle(QStringLiteral("Quenvarith - drivers"));
    SetTitleB(Word("word_list") + " " + Word("word_pilots"));
    SetMessages("[ESC] " + Word("word_close") + "  [F1] " + Word("word_help"));
    SetKeys({{key::Insert, Needs::Nothing, [this] { Add(); }},
             {key::Delete, Needs::Row, [this] { Delete(); }},
             {key::Enter, Needs::Row, [this] { Rename(); }},
             {key::F6, Needs::Row, [this] { Print(); }},
             {key::F10, Needs::Row, [this] { Pronounce(); }},
             {key::F5, Needs::Nothing, [this] { Locate(); }}});
    SetHelp({{"INS", Upper("word_insert")},
             {"DEL", Upper("word_delete")},
             {"ENTER", Upper("word_edit")},
             {"F5", Upper("word_locate")},
             {"F6", Upper("word_print")},
             {"F10", Upper("word_pronouce")}});
}

void GpDriversScreen::Open(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    SetTitleA(gpName);
    Reload();
    ShowList();
}

void GpDriversScreen::Reload()
{
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error))
        ReportFileFailure(error);
    ListGrid::Rows rows;
    for (const auto& [number, name] : gp.SectionPairs(gp::kPilots))
        rows.push_back({number, name});
    Grid().Fill(rows);
}

void GpDriversScreen::Add()
{
    editor_.SetValue(0, Word("word_name"));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    std::string error;
    const std::string number = gp::AddDriver(file_, name, &error);
    if (number.empty()) {
        ReportFileFailure(error);
        return;
    }
    Grid().SetRow(Grid().AddRow(), {number, name});
}

void GpDriversScreen::Rename()
{
    const int row = Grid().Selected();
    const std::string number = Grid().Text(row, 0);
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    editor_.SetValue(0, gp.Read(gp::kPilots, number));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    if (Reported(gp::RenameDriver(file_, number, name)))
        Grid().SetText(row, 1, name);
}

void GpDriversScreen::Delete()
{
    const int row = Grid().Selected();
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    // The rule is told before the question, as the driver cannot go anyway.
    if (gp::DriversFrozen(gp)) {
        ShowMessageBox(gp::RefusalMessage(gp::Outcome::Refuse("frase_delete_deny")));
        return;
    }
    if (!Confirm("frase_delete"))
        return;
    if (Reported(gp::DeleteDriver(file_, Grid().Text(row, 0))))
        Grid().RemoveRow(row);
}

void GpDriversScreen::Print()
{
    std::string error;
    if (!WriteDriversListing(file_, &error)) {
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
    if (!InputString(Upper("word_locate"), "", &typed))
        return;
    IniStore::Pairs rows;
    for (int r = 0; r < Grid().RowTotal(); ++r)
        rows.push_back({Grid().Text(r, 0), Grid().Text(r, 1)});
    const int found = gp::LocateDriver(rows, typed);
    if (found >= 0)
        Grid().Select(found);
}

} // namespace quen
