// The seasons of the club: each with its name and how many championships
// it holds. Insert creates one, Enter renames it, Delete removes it after
// two questions (its GP files stay), F2 edits its scoring, F3 its GPs, F11
// shows its standings.
#pragma once

#include "gp/screens/list_editor.h"
#include "gp/screens/list_screen.h"
#include "seasons/season.h"
#include "seasons/season_store.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class SeasonGpsScreen;

class SeasonListScreen final : public ListScreen {
public:
    using ShowStandings = std::function<void(const seasons::Season&)>;
    SeasonListScreen(const seasons::SeasonStore& store, SeasonGpsScreen& gps, ShowStandings standings,
                     QWidget* parent = nullptr);

    // Reloads the seasons from the database and shows the screen.
    void Open();
    void Reload();
    const std::vector<seasons::Season>& Seasons() const { return seasons_; }
    ListEditor& NameEditor() { return nameEditor_; }
    ListEditor& RulesEditor() { return rulesEditor_; }

    enum RulesField { Points, QualifyingBonus, FastestLapBonus, ResultsCounted };

private:
    void Create();
    void Rename();
    void Delete();
    void EditRules();
    void EditGps();
    void Select();
    const seasons::Season* Selected() const;

    const seasons::SeasonStore& store_;
    SeasonGpsScreen& gps_;
    ShowStandings standings_;
    ListEditor nameEditor_;
    ListEditor rulesEditor_;
    std::vector<seasons::Season> seasons_;
};

// What a rules editor's four texts give: the rules, or the refusal shown.
struct TypedRules {
    seasons::SeasonRules rules;
    std::string refusal; // language key; empty when the texts are good
};
TypedRules ReadTypedRules(const std::string& points, const std::string& qualifyingBonus,
                          const std::string& fastestLapBonus, const std::string& resultsCounted);

} // namespace quen
