/*
 * Lists the races of a championship and leads to the menu of the selected one. Adding and renaming
 * come from the base list, which is given the races section and the functions that change it;
 * cancelling, the assistant and opening the menu are done here. Cancelling and running the
 * assistant change the GP file and then reload the list from it. Column 0 of the grid is the race
 * number that identifies a race in the gp functions, and column 1 is its name.
 */
#include "gp/screens/gp_race_list_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"
#include "gp/gp_race_run.h"
#include "gp/gp_races.h"
#include "gp/screens/gp_race_menu.h"
#include "screens/message_box.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpRaceListScreen::GpRaceListScreen(GpRaceMenu& menu, QWidget* parent)
    : NumberedListScreen({gp::kRaces, gp::AddRace, gp::RenameRace}, {555, 98, 32, 153, 191, 330, 0, 0}, 32, parent),
      menu_(menu)
{
    setWindowTitle(QStringLiteral("Quenvarith - races"));
    SetTitleA(GetParameter("text_owner"));
    SetTitleB(Word("word_list") + " " + Word("word_races"));
    // The second text names Insert and F2, the two keys below that need no row; the first names
    // F11, which needs a selected race.
    SetListMessages("[ESC] " + Word("word_close") + "  [F11] " + Word("word_select") + "  [F1] " + Word("word_help"),
                    "[ESC] " + Word("word_close") + "  [INS] " + Word("word_insert") + "  [F2] " +
                        Word("word_assistent") + "  [F1] " + Word("word_help"));
    SetKeys({{key::F2, Needs::Nothing, [this] { RunAssistant(); }},
             {key::Insert, Needs::Nothing, [this] { Add(); }},
             {key::Delete, Needs::Row, [this] { Cancel(); }},
             {key::Enter, Needs::Row, [this] { Rename(); }},
             {key::F11, Needs::Row, [this] { OpenMenu(); }}});
    SetHelp({{"INS", UpperText("word_insert")},
             {"DEL", UpperText("word_delete")},
             {"ENTER", UpperText("word_edit")},
             {"F2", UpperText("word_assistent")},
             {"F11", UpperText("word_select")}});
}

void GpRaceListScreen::Cancel()
{
    // The number is taken before the question is asked, so the race cancelled is the one that was
    // selected when Delete was pressed.
    const std::string race = Grid().Text(Grid().Selected(), 0);
    if (!ConfirmCancel())
        return;
    std::string error;
    if (!gp::CancelRace(File(), race, &error))
        ReportFileFailure(error);
    // Reloaded after a failure too, so the list shows what is really in the file.
    Reload();
}

void GpRaceListScreen::RunAssistant()
{
    // The assistant only starts on an empty list; otherwise the operator is told that races exist
    // and nothing is asked.
    if (!Grid().SelectedIsEmpty()) {
        ShowMessageBox("\r" + UpperText("frase_races_exists") + " [ENTER]");
        return;
    }
    IniStore gp;
    if (!OpenGpTold(File(), gp))
        return;
    // The proposal is worked out from the number of drivers entered in the GP file and the number
    // of active lanes, and is offered as the starting value of the dialog.
    const int proposal = gp::ProposedRaceCount(static_cast<int>(gp.SectionPairs(gp::kPilots).size()),
                                               ActiveLaneCount());
    const auto source = assistant_.Ask(std::to_string(proposal));
    // No source means that the dialog gave no choice, and the file is left as it is.
    if (!source)
        return;
    std::string error;
    // The assistant's own RacesExist answer is handled besides the check above, which looked only
    // at the grid. Results without a case of their own need no message; the reload shows the
    // outcome.
    switch (gp::RunRaceAssistant(File(), assistant_.Races(), *source, gp::Draws(), &error)) {
    case gp::AssistantResult::Failed: ReportFileFailure(error); break;
    case gp::AssistantResult::RacesExist: ShowMessageBox("\r" + UpperText("frase_races_exists") + " [ENTER]"); break;
    case gp::AssistantResult::TooMany: Inform(Word("frase_invalid_data")); break;
    default: break;
    }
    Reload();
}

void GpRaceListScreen::OpenMenu()
{
    const int row = Grid().Selected();
    // The values fill RaceTitle in its declared order: race number, GP file, GP name, race name.
    // The first and last are both strings, so swapping them would compile and address the wrong
    // race.
    menu_.Open({Grid().Text(row, 0), File(), GpName(), Grid().Text(row, 1)});
}

} // namespace quen
