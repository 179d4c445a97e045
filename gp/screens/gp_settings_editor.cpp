/*
 * Edits one championship's settings through two modal editors that are built once and refilled on
 * each call. Edit copies the settings into the fields of both, waits on the main editor, from
 * which F10 opens the advanced one, and writes the fields back only after the main editor is
 * confirmed. Fields and settings are matched by position alone, so the field lists, the pointer
 * arrays in Edit and the header's enums must keep one order.
 */
#include "gp/screens/gp_settings_editor.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

std::string Pair(const char* a, const char* b) { return UpperCase(LanguageText(a) + " " + LanguageText(b)); }

std::vector<EditorField> MainFields()
{
    const std::string seconds = UpperText("word_seconds");
    const std::string milliseconds = UpperText("word_miliseconds");
    const FieldKind number = FieldKind::WholeNumber;
    // The name row has no help cell, so its field is 410 wide and ends at 383 + 410 = 793, where
    // the help cells of the other rows end (583 + 210).
    return {{32, UpperText("word_name"), FieldKind::Upper, "", 410},
            {71, UpperText("word_date"), FieldKind::Text, "DD/MM/YYYY", 0},
            {110, Pair("word_warmup", "word_time"), number, seconds, 0},
            {149, Pair("word_qualifying", "word_time"), number, seconds, 0},
            {188, Pair("word_race", "word_time"), number, seconds, 0},
            {227, Pair("word_interval", "word_time"), number, seconds, 0},
            {266, Pair("word_lap", "word_time"), number, milliseconds, 0},
            {305, Pair("word_delay", "word_time"), number, milliseconds, 0}};
}

std::vector<EditorField> AdvancedFields()
{
    const std::string seconds = UpperText("word_seconds");
    const std::string count = UpperText("word_number");
    const FieldKind number = FieldKind::WholeNumber;
    return {{28, Pair("word_qualifying", "word_laps"), number, count, 0},
            {67, Pair("word_race", "word_laps"), number, count, 0},
            {106, Pair("word_qualifying", "word_pause"), number, seconds, 0},
            {145, Pair("word_qualifying", "word_restart"), number, seconds, 0},
            {184, Pair("word_race", "word_pause"), number, seconds, 0},
            {223, Pair("word_race", "word_restart"), number, seconds, 0}};
}

constexpr EditorLayout kMainLayout{825, 377, 30, 347, 383, 194, 583, 210};
constexpr EditorLayout kAdvancedLayout{823, 288, 30, 347, 383, 194, 583, 210};

} // namespace

GpSettingsEditor::GpSettingsEditor() : main_(kMainLayout, MainFields()), advanced_(kAdvancedLayout, AdvancedFields())
{
    main_.setWindowTitle(QStringLiteral("Quenvarith - gp settings"));
    advanced_.setWindowTitle(QStringLiteral("Quenvarith - gp advanced settings"));
    main_.SetSideKey(key::F10, [this] { advanced_.Ask(); });
}

bool GpSettingsEditor::Edit(gp::GpSettings* s)
{
    // Index 6, for example, is lapTime and must meet the seventh row of MainFields, the lap time
    // in milliseconds.
    std::string* mainValues[] = {&s->name,     &s->date,         &s->warmup,  &s->qualifyingTime,
                                 &s->raceTime, &s->intervalTime, &s->lapTime, &s->delayTime};
    std::string* advancedValues[] = {&s->qualifyingLaps,    &s->raceLaps,  &s->qualifyingPause,
                                     &s->qualifyingRestart, &s->racePause, &s->raceRestart};
    for (int i = 0; i < main_.FieldCount(); ++i)
        main_.SetValue(i, *mainValues[i]);
    // Filled even if F10 is never pressed: these fields are copied back below in any case, and
    // would otherwise carry the values of the championship edited before.
    for (int i = 0; i < advanced_.FieldCount(); ++i)
        advanced_.SetValue(i, *advancedValues[i]);
    if (!main_.Ask())
        return false;
    for (int i = 0; i < main_.FieldCount(); ++i)
        *mainValues[i] = main_.Value(i);
    for (int i = 0; i < advanced_.FieldCount(); ++i)
        *advancedValues[i] = advanced_.Value(i);
    return true;
}

} // namespace quen
