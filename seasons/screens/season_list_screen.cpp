/*
 * Shows the seasons as a grid and turns its keys into store calls. Reload copies the store's list
 * into seasons_ and fills one grid row per season in the same order, so a grid row number is also
 * an index into seasons_. Each action takes the selected season, asks its questions or opens an
 * editor, writes through store_ and then reloads, so the grid shows what the database holds and
 * not what was typed. GPs and standings are handed on to gps_ and to the standings_ callback.
 */
#include "seasons/screens/season_list_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/message_box.h"
#include "seasons/screens/season_gps_screen.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

ListScreenLayout Layout()
{
    // The figures depend on each other: 421 and 150 appear both in the headings and in the last
    // pair, and 577 is 421 + 6 + 150. Change them together.
    return {{{UpperText("word_name"), 224, 421}, {UpperText("word_gps"), 651, 150}}, {224, 238, 577, 374}, {421, 150}};
}

EditorLayout RulesLayout() { return {825, 190, 30, 347, 383, 194, 583, 210}; }

std::vector<EditorField> RulesFields()
{
    // The order must match the RulesField enum, because EditRules sets and reads the editor's
    // values by those indexes.
    return {{32, UpperText("word_points_table"), FieldKind::Text, "", 410},
            {71, UpperText("word_best_qualifying"), FieldKind::WholeNumber, UpperText("word_points"), 0},
            {110, UpperText("word_fastest_lap"), FieldKind::WholeNumber, UpperText("word_points"), 0},
            {149, UpperText("word_results_counted"), FieldKind::WholeNumber, "0 = " + UpperText("word_all"), 0}};
}

void Refuse(const std::string& frase) { ShowMessageBox("\r" + UpperCase(LanguageText(frase)) + " [ENTER]"); }

} // namespace

// The points table is tested first, so when both it and a number are bad only the table's refusal
// is told. A refused number leaves rules partly filled, with the typed points but default bonuses,
// so callers must look at refusal before they use rules.
TypedRules ReadTypedRules(const std::string& points, const std::string& qualifyingBonus,
                          const std::string& fastestLapBonus, const std::string& resultsCounted)
{
    TypedRules typed;
    const auto table = seasons::ParsePointsTable(points);
    if (!table) {
        typed.refusal = seasons::kPointsRefused;
        return typed;
    }
    typed.rules.points = *table;
    const auto q = seasons::ParseSeasonNumber(qualifyingBonus);
    const auto f = seasons::ParseSeasonNumber(fastestLapBonus);
    const auto n = seasons::ParseSeasonNumber(resultsCounted);
    if (!q || !f || !n) {
        typed.refusal = seasons::kNumberRefused;
        return typed;
    }
    typed.rules.qualifyingBonus = *q;
    typed.rules.fastestLapBonus = *f;
    typed.rules.resultsCounted = *n;
    return typed;
}

SeasonListScreen::SeasonListScreen(const seasons::SeasonStore& store, SeasonGpsScreen& gps, ShowStandings standings,
                                   QWidget* parent)
    : ListScreen(Layout(), parent), store_(store), gps_(gps), standings_(std::move(standings)),
      nameEditor_({553, 97, 32, 153, 191, 330}, {{31, UpperText("word_name"), FieldKind::Upper, "", 0}}),
      rulesEditor_(RulesLayout(), RulesFields())
{
    setWindowTitle(QStringLiteral("Quenvarith - seasons"));
    SetTitleB(Word("word_list") + " " + Word("word_seasons"));
    // The handlers marked Needs::Row dereference Selected() without a null test. A new key that
    // works on a season has to be marked the same way.
    SetKeys({{key::Insert, Needs::Nothing, [this] { Create(); }},
             {key::Delete, Needs::Row, [this] { Delete(); }},
             {key::Enter, Needs::Row, [this] { Rename(); }},
             {key::F2, Needs::Row, [this] { EditRules(); }},
             {key::F3, Needs::Row, [this] { EditGps(); }},
             {key::F11, Needs::Row, [this] { Select(); }}});
    SetRowEmptyTest([this] { return Selected() == nullptr; });
    SetListEmptyTest([this] { return seasons_.empty(); });
    SetListMessages("[ESC] " + Word("word_close") + "  [F11] " + Word("word_select") + "  [F1] " + Word("word_help"),
                    "[ESC] " + Word("word_close") + "  [INS] " + Word("word_insert") + "  [F1] " + Word("word_help"));
    SetHelp({{"INS", UpperText("word_insert")},
             {"DEL", UpperText("word_delete")},
             {"ENTER", UpperText("word_rename")},
             {"F2", UpperText("word_points")},
             {"F3", UpperText("word_gps")},
             {"F11", UpperText("word_select")}});
}

// Null when no row is selected or the selected row lies past the last season. The pointer goes
// into seasons_, so it must not be used after a Reload.
const seasons::Season* SeasonListScreen::Selected() const
{
    const int row = Grid().Selected();
    return row >= 0 && row < static_cast<int>(seasons_.size()) ? &seasons_[static_cast<std::size_t>(row)] : nullptr;
}

void SeasonListScreen::Open()
{
    Reload();
    ShowList();
}

void SeasonListScreen::Reload()
{
    // The selection is remembered by row number, not by season. With three seasons and row 2
    // selected, deleting that one leaves two, 2 is no longer below the size, and no row is
    // selected again here.
    const int selected = Grid().Selected();
    std::string error;
    if (!store_.List(&seasons_, &error))
        ReportFileFailure(error);
    ListGrid::Rows rows;
    for (const seasons::Season& s : seasons_)
        rows.push_back({s.name, std::to_string(s.gpFiles.size())});
    Grid().Fill(rows);
    if (selected >= 0 && selected < static_cast<int>(seasons_.size()))
        Grid().Select(selected);
    RefreshMessages();
}

void SeasonListScreen::Create()
{
    nameEditor_.SetValue(0, "");
    if (!nameEditor_.Ask())
        return;
    std::string error;
    if (store_.Create(nameEditor_.Value(0), &error) == 0) {
        ReportFileFailure(error);
        return;
    }
    Reload();
    // The last row is the new season only as long as the store lists it last.
    Grid().Select(Grid().RowTotal() - 1);
}

void SeasonListScreen::Rename()
{
    // A copy, because seasons_ may be refilled while the editor is open and the id is still needed
    // afterwards.
    const seasons::Season season = *Selected();
    nameEditor_.SetValue(0, season.name);
    if (!nameEditor_.Ask())
        return;
    std::string error;
    if (!store_.Rename(season.id, nameEditor_.Value(0), &error))
        ReportFileFailure(error);
    Reload();
}

void SeasonListScreen::Delete()
{
    // The id is taken before the questions, so the answer applies to the season that was selected
    // when Delete was pressed. A no to the first question skips the second.
    const std::int64_t id = Selected()->id;
    if (!Confirm("frase_delete") || !Confirm("frase_shure"))
        return;
    std::string error;
    if (!store_.Delete(id, &error))
        ReportFileFailure(error);
    Reload();
}

void SeasonListScreen::EditRules()
{
    const seasons::Season season = *Selected();
    const seasons::SeasonRules& r = season.rules;
    // The stored values are set once, before the loop. Inside it they would overwrite the refused
    // text that the operator is to correct.
    rulesEditor_.SetValue(Points, seasons::PointsTableText(r.points));
    rulesEditor_.SetValue(QualifyingBonus, std::to_string(r.qualifyingBonus));
    rulesEditor_.SetValue(FastestLapBonus, std::to_string(r.fastestLapBonus));
    rulesEditor_.SetValue(ResultsCounted, std::to_string(r.resultsCounted));
    // A refused text is told and the editor opens again with what was typed.
    for (;;) {
        if (!rulesEditor_.Ask())
            return;
        const TypedRules typed = ReadTypedRules(rulesEditor_.Value(Points), rulesEditor_.Value(QualifyingBonus),
                                                rulesEditor_.Value(FastestLapBonus),
                                                rulesEditor_.Value(ResultsCounted));
        if (!typed.refusal.empty()) {
            Refuse(typed.refusal);
            continue;
        }
        std::string error;
        // A failed save is told and ends the editing; unlike a refused text it does not open the
        // editor again.
        if (!store_.SaveRules(season.id, typed.rules, &error))
            ReportFileFailure(error);
        Reload();
        return;
    }
}

void SeasonListScreen::EditGps() { gps_.Open(*Selected()); }

void SeasonListScreen::Select()
{
    const seasons::Season season = *Selected();
    // ParsePointsTable never returns an empty table, so an empty one cannot come from the rules
    // editor.
    if (season.rules.points.empty()) {
        // Changed by hand in the database: it is not scored with a table that cannot be read.
        Refuse(seasons::kPointsRefused);
        return;
    }
    if (standings_)
        standings_(season);
}

} // namespace quen
