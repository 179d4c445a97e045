/*
 * Keeps one value per driver in a three-column grid, either the lap corrections of a championship
 * or the zones of a race, as the kind given at construction decides. One of the two Open calls
 * must come first: it sets the file, and for zones the race, which loading, adding, changing and
 * deleting then work on. Adding and changing share one dialog and store through Put, while
 * deleting goes straight to the file's delete function. The grid is touched only after the file
 * operation has succeeded, so a failure leaves the rows as they were.
 */
#include "gp/screens/gp_driver_values_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/gp_drivers.h"

namespace quen {
namespace {

using Kind = GpDriverValuesScreen::Kind;

std::string Word(const char* key) { return LanguageText(key); }
const char* ValueWord(Kind kind) { return kind == Kind::Corrections ? "word_laps" : "word_zone"; }

ListScreenLayout Layout(Kind kind)
{
    return {{{UpperText("word_number"), 144, 150},
             {UpperText("word_name"), 300, 397},
             {UpperText(ValueWord(kind)), 703, 174}},
            {144, 238, 733, 374},
            {150, 400, 150}};
}

EditorLayout DialogLayout(Kind kind) { return {kind == Kind::Corrections ? 378 : 377, 138, 32, 153, 191, 153}; }

std::vector<EditorField> DialogFields(Kind kind)
{
    return {{31, UpperText("word_pilot"), FieldKind::EntryKey, "", 0},
            {70, UpperText(kind == Kind::Corrections ? "word_correction" : "word_zone"), FieldKind::Upper, "", 0}};
}

// Positions in the list DialogFields returns; a field moved there must move here too, or number
// and value change places.
enum { kPilotField, kValueField };

} // namespace

GpDriverValuesScreen::GpDriverValuesScreen(Kind kind, QWidget* parent)
    : ListScreen(Layout(kind), parent), kind_(kind), editor_(DialogLayout(kind), DialogFields(kind))
{
    setWindowTitle(kind == Kind::Corrections ? QStringLiteral("Quenvarith - corrections")
                                             : QStringLiteral("Quenvarith - zones"));
    SetTitleB(Word("word_corrections") + " " + Word(kind == Kind::Corrections ? "word_laps" : "word_zones"));
    SetMessages("[ESC] " + Word("word_close") + "  [INS] " + Word("word_insert") + "  [DEL] " + Word("word_delete") +
                "  [ENTER] " + Word("word_edit"));
    // Change and Delete take the selected row without testing it, hence Needs::Row; Add has to
    // work on an empty list as well.
    SetKeys({{key::Insert, Needs::Nothing, [this] { Add(); }},
             {key::Delete, Needs::Row, [this] { Delete(); }},
             {key::Enter, Needs::Row, [this] { Change(); }}});
}

void GpDriverValuesScreen::OpenCorrections(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    SetTitleA(gpName);
    Reload();
    ShowList();
}

void GpDriverValuesScreen::OpenZones(const std::string& race, const std::filesystem::path& gpFile,
                                     const std::string& gpName, const std::string& raceName)
{
    // Set before Reload, because the zone rows are looked up by race.
    race_ = race;
    file_ = gpFile;
    SetTitleA(gpName + " - " + raceName);
    Reload();
    ShowList();
}

void GpDriverValuesScreen::Reload()
{
    IniStore gp;
    OpenGpTold(file_, gp); // what could be read is shown all the same
    ListGrid::Rows rows;
    const auto entries = kind_ == Kind::Corrections ? gp::CorrectionRows(gp) : gp::ZoneRows(gp, race_);
    // Change and Delete take the number from column 0 and Change the value from column 2, so this
    // order must stay.
    for (const gp::DriverValueRow& row : entries)
        rows.push_back({row.pilot, row.name, row.value});
    Grid().Fill(rows);
}

gp::Outcome GpDriverValuesScreen::Put(const std::string& pilot, const std::string& value) const
{
    return kind_ == Kind::Corrections ? gp::SetCorrection(file_, pilot, value)
                                      : gp::SetZone(file_, race_, pilot, value);
}

void GpDriverValuesScreen::Add()
{
    // The editor lives as long as the screen and still holds the last entry, so each field is set
    // again before asking.
    editor_.SetEditable(kPilotField, true);
    editor_.SetValue(kPilotField, "0");
    editor_.SetValue(kValueField, "");
    if (!editor_.Ask())
        return;
    // The number is the key of the entry and of the name lookup below: " 7 " is stored and looked
    // up as 7. The value is passed on untrimmed.
    const std::string pilot = Trim(editor_.Value(kPilotField));
    const std::string value = editor_.Value(kValueField);
    const gp::Outcome outcome = Put(pilot, value);
    if (!outcome.Done()) {
        ReportFileFailure(outcome.error);
        return;
    }
    // The dialog gives only number and value, so the name for the new row is read from [pilots].
    IniStore gp;
    gp::OpenGp(file_, gp);
    Grid().SetRow(Grid().AddRow(), {pilot, gp.Read(gp::kPilots, pilot), value});
}

void GpDriverValuesScreen::Change()
{
    const int row = Grid().Selected();
    const std::string pilot = Grid().Text(row, 0);
    editor_.SetValue(kPilotField, pilot);
    // Put stores under the number, so an altered one would write another driver's entry instead of
    // changing this one.
    editor_.SetEditable(kPilotField, false);
    editor_.SetValue(kValueField, Grid().Text(row, 2));
    const bool confirmed = editor_.Ask();
    // Unlocked before the answer is looked at, so that a cancelled dialog does not leave the field
    // locked.
    editor_.SetEditable(kPilotField, true);
    if (!confirmed)
        return;
    const std::string value = editor_.Value(kValueField);
    const gp::Outcome outcome = Put(pilot, value);
    if (!outcome.Done()) {
        ReportFileFailure(outcome.error);
        return;
    }
    Grid().SetText(row, 2, value);
}

void GpDriverValuesScreen::Delete()
{
    if (!Confirm("frase_delete"))
        return;
    const int row = Grid().Selected();
    const std::string pilot = Grid().Text(row, 0);
    const gp::Outcome outcome = kind_ == Kind::Corrections ? gp::DeleteCorrection(file_, pilot)
                                                           : gp::DeleteZone(file_, race_, pilot);
    if (!outcome.Done()) {
        ReportFileFailure(outcome.error);
        return;
    }
    Grid().RemoveRow(row);
}

} // namespace quen
