#include "gp/screens/gp_race_list_screen.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/gp_race_run.h"
#include "gp/gp_races.h"
#include "gp/screens/gp_race_menu.h"
#include "screens/message_box.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }
std::string Upper(const char* key) { return UpperCase(Word(key)); }

ListScreenLayout Layout()
{
    return {{{Upper("word_number"), 224, 150}, {Upper("word_name"), 380, 421}}, {224, 238, 577, 374}, {150, 400}};
}

} // namespace

GpRaceListScreen::GpRaceListScreen(GpRaceMenu& menu, QWidget* parent)
    : ListScreen(Layout(), parent), menu_(menu),
      editor_({555, 98, 32, 153, 191, 330, 0, 0}, {{32, Upper("word_name"), FieldKind::Upper, "", 0}})
{
    setWindowTitle(QStringLiteral("Quenvarith - races"));
    SetTitleA(GetParameter("text_owner"));
    SetTitleB(Word("word_list") + " " + Word("word_races"));
    SetMessages("[ESC] " + Word("word_close") + "  [F11] " + Word("word_select") + "  [F1] " + Word("word_help"));
    SetKeys({{key::F2, Needs::Nothing, [this] { RunAssistant(); }},
             {key::Insert, Needs::Nothing, [this] { Add(); }},
             {key::Delete, Needs::Row, [this] { Cancel(); }},
             {key::Enter, Needs::Row, [this] { Rename(); }},
             {key::F11, Needs::Row, [this] { OpenMenu(); }}});
    SetHelp({{"INS", Upper("word_insert")},
             {"DEL", Upper("word_delete")},
             {"ENTER", Upper("word_edit")},
             {"F2", Upper("word_assistent")},
             {"F11", Upper("word_select")}});
}

void GpRaceListScreen::Open(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    name_ = gpName;
    SetTitleA(gpName);
    Reload();
    ShowList();
}

void GpRaceListScreen::Reload()
{
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error))
        ReportFileFailure(error);
    ListGrid::Rows rows;
    for (const auto& [number, name] : gp.SectionPairs(gp::kRaces))
        rows.push_back({number, name});
    Grid().Fill(rows);
}

void GpRaceListScreen::Add()
{
    editor_.SetValue(0, Word("word_name"));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    std::string error;
    const std::string number = gp::AddRace(file_, name, &error);
    if (number.empty()) {
        ReportFileFailure(error);
        return;
    }
    Grid().SetRow(Grid().AddRow(), {number, name});
}

void GpRaceListScreen::Rename()
{
    const int row = Grid().Selected();
    const std::string race = Grid().Text(row, 0);
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    editor_.SetValue(0, gp.Read(gp::kRaces, race));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    const gp::Outcome outcome = gp::RenameRace(file_, race, name);
    if (!outcome.Done()) {
        ReportFileFailure(outcome.error);
        return;
    }
    Grid().SetText(row, 1, name);
}

void GpRaceListScreen::Cancel()
{
    const std::string race = Grid().Text(Grid().Selected(), 0);
    if (!Confirm("frase_cancel") || !Confirm("frase_shure"))
        return;
    std::string error;
    if (!gp::CancelRace(file_, race, &error))
        ReportFileFailure(error);
    Reload();
}

void GpRaceListScreen::RunAssistant()
{
    if (!Grid().SelectedIsEmpty()) {
        ShowMessageBox("\r" + Upper("frase_races_exists") + " [ENTER]");
        return;
    }
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    const int proposal =
        gp::ProposedRaceCount(static_cast<int>(gp.SectionPairs(gp::kPilots).size()), ActiveLaneCount());
    const auto source = assistant_.Ask(std::to_string(proposal));
    if (!source)
        return;
    switch (gp::RunRaceAssistant(file_, assistant_.Races(), *source, gp::Draws(), &error)) {
    case gp::AssistantResult::Failed:
        ReportFileFailure(error);
        break;
    case gp::AssistantResult::RacesExist:
        ShowMessageBox("\r" + Upper("frase_races_exists") + " [ENTER]");
        break;
    case gp::AssistantResult::TooMany:
        Inform(Word("frase_invalid_data"));
        break;
    default:
        break;
    }
    Reload();
}

void GpRaceListScreen::OpenMenu()
{
    const int row = Grid().Selected();
    menu_.Open({Grid().Text(row, 0), file_, name_, Grid().Text(row, 1)});
}

} // namespace quen
