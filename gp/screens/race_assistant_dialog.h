// The race assistant: how many races, and where their drivers come from.
// The field takes the keys: F2 in sequence, F3 drawn, F4 by the qualifying
// results, F5 (not shown) the races without drivers; ESC cancels.
#pragma once

#include "gp/gp_races.h"
#include "screens/small_window.h"

#include <optional>
#include <string>

class QLineEdit;

namespace quen {

class RaceAssistantDialog final : public SmallWindow {
public:
    explicit RaceAssistantDialog(QWidget* parent = nullptr);

    // Modal; the source chosen, none on ESC. The field's text is Races().
    std::optional<gp::AssistantSource> Ask(const std::string& proposal);
    std::string Races() const;
    QLineEdit* Field() const { return field_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    QLineEdit* field_;
    gp::AssistantSource chosen_ = gp::AssistantSource::Sequence;
};

} // namespace quen
