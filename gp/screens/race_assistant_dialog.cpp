/*
 * Asks for a text and one of four sources in a single modal window. Ask presets the field and runs
 * the dialog. KeyDown stores the source in chosen_ and closes with kChosen, which Ask turns into
 * its return value, while the text stays in the field for Races to read afterwards.
 */
#include "gp/screens/race_assistant_dialog.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLineEdit>

namespace quen {
namespace {

constexpr int kChosen = 3;

} // namespace

RaceAssistantDialog::RaceAssistantDialog(QWidget* parent) : SmallWindow(346, 215, parent)
{
    MakeStaticText(this, {30, 32, 155, 33}, colors::kSteelBlue, colors::kWhite, 24, ToQt(UpperText("word_races")));
    field_ = MakeEdit(this, {191, 32, 123, 33}, 24, LetterCase::Upper);
    const char* captions[] = {"word_sequence", "word_random", "word_qualifying"};
    for (int i = 0; i < 3; ++i) {
        // Rows follow the field at steps of 39: i = 0 gives top 71 and F2, i = 2 gives top 149 and
        // F4.
        const int top = 32 + 39 * (i + 1);
        MakeStaticText(this, {30, top, 60, 33}, colors::kYellow, colors::kBlack, 24, QStringLiteral("F%1").arg(i + 2));
        MakeStaticText(this, {96, top, 218, 33}, colors::kSilver, colors::kWhite, 24, ToQt(UpperText(captions[i])));
    }
}

std::optional<gp::AssistantSource> RaceAssistantDialog::Ask(const std::string& proposal)
{
    field_->setText(ToQt(proposal));
    // With the proposal selected, the first character typed replaces it.
    field_->selectAll();
    field_->setFocus();
    if (exec() != kChosen)
        return std::nullopt;
    // Read only after kChosen, so a source left over from an earlier Ask is not returned.
    return chosen_;
}

std::string RaceAssistantDialog::Races() const { return FromQt(field_->text()); }

bool RaceAssistantDialog::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape: done(kResultNo); return true;
    case key::F2: chosen_ = gp::AssistantSource::Sequence; break;
    case key::F3: chosen_ = gp::AssistantSource::Random; break;
    case key::F4: chosen_ = gp::AssistantSource::Qualifying; break;
    case key::F5: chosen_ = gp::AssistantSource::NoDrivers; break;
    default: return false;
    }
    done(kChosen);
    return true;
}

} // namespace quen
