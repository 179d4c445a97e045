/*
 * Shows the lanes as a grid and edits one lane at a time in a modal dialog. A lane's texts go from
 * the lanes table through Fill into the grid, from the grid through EditRow into the dialog, and
 * back into both the ini store and the grid. LaneField indexes the captions, the grid columns, the
 * edits and LaneTexts alike, so its order must suit all of them. An edit reaches the store but not
 * the lanes table until the page hides, so a Fill before then would bring the older values back
 * into the grid.
 */
#include "screens/lanes_page.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/message_box.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/string_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <optional>

namespace quen {
namespace {

// The caption of each field, in field order.
constexpr const char* kFieldWords[kLaneFieldCount] = {"word_slot", "word_active", "word_color",
                                                      "word_next", "word_sensor", "word_relay"};
// The dialog's two columns of three: lane, active, colour; next, sensor, relay.
constexpr LaneField kDialogOrder[kLaneFieldCount] = {kLaneNumber, kLaneNext,  kLaneActive,
                                                     kLaneSensor, kLaneColor, kLaneRelay};

QString Caption(const char* word) { return ToQt(UpperCase(LanguageText(word))); }

// The fields in the order Enter and Tab go through them.
constexpr LaneField kFocusOrder[] = {kLaneActive, kLaneColor, kLaneNext, kLaneSensor, kLaneRelay};
constexpr int kFocusCount = static_cast<int>(std::size(kFocusOrder));

// A whole number that LoadLanes reads back as the same number.
std::optional<int> LaneNumber(const QLineEdit* edit) { return ParseInt(FromQt(edit->text())); }

// Accepts and Ask both read the colour through here, so the name that was tested is the name
// handed back: " Red " counts as "red" in both places.
std::string TypedColor(const QLineEdit* edit) { return LowerCase(Trim(FromQt(edit->text()))); }

// The comparison is exact, so the name has to come from TypedColor. An empty name is refused even
// if the table has an entry without a name.
bool KnownColor(const std::string& name)
{
    for (int i = 0; i < LaneTable::kColors; ++i)
        if (!name.empty() && ColorName(i) == name)
            return true;
    return false;
}

std::string ColorNames()
{
    std::string names;
    for (int i = 0; i < LaneTable::kColors; ++i)
        names += (i ? ", " : "") + ColorName(i);
    return names;
}

// With the whole text selected, the first character typed replaces the old value.
void FocusAll(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

// The texts are placed by position and must follow the order of LaneField.
LaneTexts RowOfLane(int lane)
{
    return {std::to_string(lane),           LaneActive(lane) ? "1" : "0",     LaneColorName(lane),
            std::to_string(LaneNext(lane)), std::to_string(LaneSensor(lane)), std::to_string(LaneRelay(lane))};
}

} // namespace

LaneEditWindow::LaneEditWindow(QWidget* parent) : SmallWindow(634, 179, parent)
{
    for (int i = 0; i < kLaneFieldCount; ++i) {
        const LaneField field = kDialogOrder[i];
        // Even places go to the left column, odd ones to the right, two to a row: place 3, the
        // sensor, lands at left 319, top 32 + 39 = 71.
        const int left = i % 2 == 0 ? 31 : 319;
        const int top = 32 + 39 * (i / 2);
        MakeStaticText(this, {left, top, 138, 33}, colors::kSteelBlue, colors::kWhite, 24, Caption(kFieldWords[field]));
        const LetterCase letters = field == kLaneActive  ? LetterCase::Upper
                                   : field == kLaneColor ? LetterCase::Lower
                                                         : LetterCase::AsTyped;
        // Stored by field, not by place, so the dialog's layout can change without touching the
        // code that reads the edits.
        edits_[field] = MakeEdit(this, {left + 144, top, 138, 33}, 24, letters);
    }
    // The lane number only tells which lane is edited. It takes no focus, in keeping with its
    // absence from kFocusOrder, and Ask hands it back as it came.
    edits_[kLaneNumber]->setReadOnly(true);
    edits_[kLaneNumber]->setFocusPolicy(Qt::NoFocus);
}

bool LaneEditWindow::Ask(LaneTexts* texts)
{
    for (int f = 0; f < kLaneFieldCount; ++f)
        edits_[f]->setText(ToQt((*texts)[f]));
    FocusAll(edits_[kLaneActive]);
    // On any other result *texts stays as the caller filled it. KeyDown gives kResultYes only
    // after Accepts has passed every field in kFocusOrder, which is why the numbers below are
    // dereferenced without a test.
    if (exec() != kResultYes)
        return false;
    for (int f = 0; f < kLaneFieldCount; ++f)
        (*texts)[f] = FromQt(edits_[f]->text());
    (*texts)[kLaneColor] = TypedColor(edits_[kLaneColor]);
    // The numbers as LoadLanes will read them ("+1" or " 1" is lane flag 1).
    for (LaneField f : {kLaneActive, kLaneNext, kLaneSensor, kLaneRelay})
        (*texts)[f] = std::to_string(*LaneNumber(edits_[f]));
    return true;
}

bool LaneEditWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key != key::Enter && key.key != key::Tab)
        return false;
    // Finds the focused field's place in kFocusOrder. If none of them has the focus, the key is
    // used up without effect.
    int at = 0;
    while (at < kFocusCount && focusWidget() != edits_[kFocusOrder[at]])
        ++at;
    if (at == kFocusCount)
        return true;
    // Shift+Tab goes back untested, so that an earlier field can be mended.
    if (key.key == key::Tab && (key.shift & shift::Shift)) {
        // Adding kFocusCount - 1 steps back one place without going below zero: from place 0 it
        // gives (0 + 4) % 5 = 4, the relay.
        FocusAll(edits_[kFocusOrder[(at + kFocusCount - 1) % kFocusCount]]);
        return true;
    }
    if (!Accepts(kFocusOrder[at]))
        return true;
    // Enter and Tab both move on from an accepted field. They differ at the last one, where Tab
    // wraps to the first field and Enter tries to close the dialog.
    if (at + 1 < kFocusCount) {
        FocusAll(edits_[kFocusOrder[at + 1]]);
    } else if (key.key == key::Tab) {
        FocusAll(edits_[kFocusOrder[0]]);
    } else {
        // Every field once more: Shift+Tab may have left one untested.
        for (LaneField field : kFocusOrder)
            if (!Accepts(field))
                return true;
        done(kResultYes);
    }
    return true;
}

bool LaneEditWindow::Accepts(LaneField field)
{
    if (field == kLaneColor) {
        if (KnownColor(TypedColor(edits_[field])))
            return true;
        ShowFailure(LanguageText("frase_unknown_color") + ": " + ColorNames());
    } else if (LaneNumber(edits_[field])) {
        return true;
    } else {
        ShowFailure(LanguageText(kFieldWords[field]) + ": " + LanguageText("frase_not_whole_number"));
    }
    // Set after the message box has closed, so the operator is back in the refused field with its
    // text selected.
    FocusAll(edits_[field]);
    return false;
}

// The lane number, counted from 1, ends each key: lane 3 is kept in active_3, color_3 and so on.
// The values go into the store first and are then saved with a single write of the file.
bool StoreLane(int lane, const LaneTexts& texts, std::string* error)
{
    IniStore& store = Config().Store();
    const std::string n = std::to_string(lane);
    store.Write("slots", "active_" + n, texts[kLaneActive]);
    store.Write("slots", "color_" + n, std::to_string(ColorIndexOfName(texts[kLaneColor])));
    store.Write("slots", "next_" + n, texts[kLaneNext]);
    store.Write("slots", "sensor_" + n, texts[kLaneSensor]);
    store.Write("slots", "relay_" + n, texts[kLaneRelay]);
    return Config().Save(error);
}

LanesPage::LanesPage(QWidget* parent) : FramePage(parent)
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_slots"));
    setWindowTitle(TitleB()->text()); // the page can be told from outside (task lists, test drivers)
    SetMessages("[ESC] " + LanguageText("word_close") + "  [ENTER] " + LanguageText("word_edit"));
    constexpr int kLefts[kLaneFieldCount] = {43, 195, 347, 499, 649, 801};
    constexpr int kWidths[kLaneFieldCount] = {146, 146, 146, 144, 146, 172};
    for (int f = 0; f < kLaneFieldCount; ++f)
        MakeStaticText(this, {kLefts[f], 237, kWidths[f], 33}, colors::kSteelBlue, colors::kWhite, 24,
                       Caption(kFieldWords[f]));
    grid_ = MakeStringGrid(this, {43, 276, 930, 272}, kLaneFieldCount, 150);
    // One dialog serves every row; Ask fills it afresh each time. The page is its parent and
    // deletes it.
    editor_ = new LaneEditWindow(this);
}

// Rows are added in lane order from lane 1, and EditRow relies on this when it turns a row back
// into a lane.
void LanesPage::Fill()
{
    std::vector<std::vector<std::string>> rows;
    for (int lane = 1; lane <= LaneTable::kLanes; ++lane) {
        const LaneTexts texts = RowOfLane(lane);
        rows.emplace_back(texts.begin(), texts.end());
    }
    FillGridRows(grid_, rows);
    grid_->setFocus();
}

bool LanesPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    if (key.key == key::Enter) {
        EditRow(grid_->currentRow());
        return true;
    }
    return false;
}

void LanesPage::EditRow(int row)
{
    // Qt gives -1 as the current row when no cell is current.
    if (row < 0 || row >= LaneTable::kLanes)
        return;
    LaneTexts texts;
    // Taken from the grid rather than the lanes table, because the grid already holds the edits
    // made since the page was filled.
    for (int f = 0; f < kLaneFieldCount; ++f)
        texts[f] = GridCell(grid_, row, f);
    if (!editor_->Ask(&texts))
        return;
    const int lane = row + 1;
    // A file that cannot be written is shown by the configuration's failure
    // handler; the grid keeps the edit, as memory does.
    StoreLane(lane, texts, nullptr);
    // The grid shows the colour as stored.
    texts[kLaneColor] = ColorName(ColorIndexOfName(texts[kLaneColor]));
    for (int f = 0; f < kLaneFieldCount; ++f)
        SetGridCell(grid_, row, f, texts[f]);
}

// Hanging the reload on the hide event covers every way the page is hidden, not just Escape.
void LanesPage::hideEvent(QHideEvent* event)
{
    FramePage::hideEvent(event);
    LoadLanes();
}

} // namespace quen
