/*
 * Builds the small windows of the session screens: three help lists, the names window and the zone
 * dialog. The names and zone windows are filled from the request each time they open and then
 * driven by keys: Escape ends with No, while Enter moves on or ends with Yes. The typed text stays
 * in the edit boxes, where Typed reads it afterwards. Lanes count from 1, but rows and boxes count
 * from 0.
 */
#include "sessions/screens/session_windows.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLineEdit>


namespace quen {
namespace {

std::string Upper(const char* key) { return UpperCase(LanguageText(key)); }

std::string Pair(const char* a, const char* b) { return UpperCase(LanguageText(a) + " " + LanguageText(b)); }

constexpr int kRowHeight = 33;

Cell MakeTitleCell(QWidget* parent, const QRect& box, const std::string& text)
{
    Cell cell(parent, box, 24, session_colors::Title(), colors::kWhite);
    cell.SetText(text);
    return cell;
}

} // namespace

// --- help windows ---

namespace {

std::vector<HelpLine> OverlayLines()
{
    return {{"ALT A", Pair("word_image", "word_top")},
            {"ALT B", Pair("word_image", "word_bottom")},
            {"ALT C", Pair("word_video", "word_top")},
            {"ALT D", Pair("word_video", "word_bottom")}};
}

} // namespace

HelpWindow* MakeRaceHelp()
{
    std::vector<HelpLine> lines = OverlayLines();
    lines.push_back({"ALT E", Pair("word_graphic", "word_vertical")});
    lines.push_back({"ALT F", Pair("word_graphic", "word_horizontal")});
    // The inner list holds one number per help line, six for the four overlay lines plus the two
    // chart lines, so a new line needs a new number as well.
    return new HelpWindow({426, 338, 32, 30, 99, 135, 258, {71, 110, 151, 190, 229, 268}}, lines);
}

HelpWindow* MakeQualifyingHelp()
{
    return new HelpWindow({425, 256, 30, 30, 99, 135, 258, {71, 110, 151, 190}}, OverlayLines());
}

HelpWindow* MakePracticeHelp()
{
    const std::string sumTime = LanguageText("word_sum") + " " + LanguageText("word_time");
    const std::vector<HelpLine> lines = {
        {"[+] [1~8] [X]", sumTime},
        {"[-] [1~8] [X]", LanguageText("word_subtract") + " " + LanguageText("word_time")},
        {"[Z] [1~8] [X]", LanguageText("word_clear") + " " + LanguageText("word_data")},
        {"[F] [1~8] [X]", LanguageText("word_finalize") + " " + LanguageText("word_slot")},
        {"[M] [1~8] [X]", LanguageText("word_clear") + " " + LanguageText("word_best")},
        {"[A] [1~8] [X]", sumTime + " [A]"},
        {"[B] [1~8] [X]", sumTime + " [B]"},
        {"[C] [1~8] [X]", sumTime + " [C]"},
        {"[T] [1~8]", LanguageText("word_speech") + " " + LanguageText("word_time")},
        {"[ALT-L]", LanguageText("word_lock") + " " + LanguageText("word_screen")},
        {"[ALT-P]", LanguageText("word_programed")},
    };
    // Eleven lines and eleven numbers, 39 apart; keep the two lists the same length.
    return new HelpWindow({430, 529, 30, 30, 147, 183, 210, {71, 110, 149, 188, 227, 266, 305, 344, 383, 422, 461}},
                          lines);
}

// --- names window ---

NamesWindow::NamesWindow(int width, int height, std::vector<int> lanes)
    : SmallWindow(width, height), lanes_(std::move(lanes)), qualifying_(lanes_.size() == 1)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    MakeTitleCell(this, {31, 32, 82, kRowHeight}, Upper("word_slot"));
    MakeTitleCell(this, {119, 32, 130, kRowHeight}, Upper("word_color"));
    MakeTitleCell(this, {255, 32, 194, kRowHeight}, Upper("word_name"));
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        // Rows are 39 apart, 33 for the cell and 6 for the gap: the first row starts at 71, the
        // eighth at 71 + 39 * 7 = 344.
        const int top = 71 + 39 * static_cast<int>(i);
        numbers_.emplace_back(this, QRect(31, top, 82, kRowHeight), 24, colors::kBlack, colors::kWhite);
        colorNames_.emplace_back(this, QRect(119, top, 130, kRowHeight), 24, colors::kBlack, colors::kWhite);
        boxes_.push_back(MakeEdit(this, {255, top, 194, kRowHeight}, 24, LetterCase::Upper));
    }
    Refresh();
}

NamesWindow* NamesWindow::ForRace() { return new NamesWindow(481, 411, {1, 2, 3, 4, 5, 6, 7, 8}); }

// Having a single lane is what marks a window as the qualifying one. The 1 is only a start value,
// which Refresh replaces from the setting.
NamesWindow* NamesWindow::ForQualifying() { return new NamesWindow(465, 138, {1}); }

// Runs at construction and again on each Fill, so a changed lane setting shows the next time the
// window opens.
void NamesWindow::Refresh()
{
    if (qualifying_) {
        // The window always shows the lane of the qualifying setting.
        const std::optional<int> lane = WholeNumber(GetParameter("slot_qualifying"));
        // Anything but a whole number from 1 to 8 falls back to lane 1: "8" gives 8, "9" gives 1.
        lanes_[0] = lane && *lane >= 1 && *lane <= 8 ? *lane : 1;
    }
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        numbers_[i].SetText(std::to_string(lanes_[i]));
        colorNames_[i].SetText(UpperCase(LaneColorName(lanes_[i])));
        colorNames_[i].SetColors(colors::kBlack, session_colors::OfLane(lanes_[i]));
    }
}

// The qualifying window has one box, which serves an entry whatever its lane. In the race window
// lane 1 maps to box 0 and lane 8 to box 7; other lanes give null, which Fill and Typed skip.
QLineEdit* NamesWindow::BoxOf(const NameEntry& entry) const
{
    if (qualifying_)
        return boxes_[0];
    return entry.lane >= 1 && entry.lane <= 8 ? boxes_[static_cast<std::size_t>(entry.lane - 1)] : nullptr;
}

void NamesWindow::Fill(const std::vector<NameEntry>& entries)
{
    Refresh();
    // Emptied first, so a lane without an entry does not show the name from the last opening.
    for (QLineEdit* box : boxes_)
        box->clear();
    for (const NameEntry& entry : entries)
        if (QLineEdit* box = BoxOf(entry))
            box->setText(ToQt(entry.name));
    CentreOnScreen(this);
}

// Works on its own copy and replaces only the names, so lanes and order come back as given, as do
// entries without a box.
std::vector<NameEntry> NamesWindow::Typed(std::vector<NameEntry> entries) const
{
    for (NameEntry& entry : entries)
        if (QLineEdit* box = BoxOf(entry))
            entry.name = UpperCase(FromQt(box->text()));
    return entries;
}

void NamesWindow::Open(const std::vector<NameEntry>& entries)
{
    Fill(entries);
    OpenModal();
}

void NamesWindow::showEvent(QShowEvent* event)
{
    SmallWindow::showEvent(event);
    boxes_[0]->setFocus();
    // Selected so that typing replaces the old name.
    boxes_[0]->selectAll();
}

int NamesWindow::FocusedRow() const
{
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->hasFocus())
            return static_cast<int>(i);
    return -1;
}

// Enter walks down the rows: in the race window rows 0 to 6 pass the focus on and row 7 ends with
// Yes, while the single qualifying row ends at once. True means the key was used up.
bool NamesWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key == key::Enter) {
        const int row = FocusedRow();
        // With the focus outside the boxes, Enter is swallowed and the window stays open.
        if (row < 0)
            return true;
        if (row + 1 >= static_cast<int>(boxes_.size())) {
            done(kResultYes);
        } else {
            boxes_[static_cast<std::size_t>(row + 1)]->setFocus();
            boxes_[static_cast<std::size_t>(row + 1)]->selectAll();
        }
        return true;
    }
    return false;
}

// --- zone dialog ---

std::optional<int> WholeNumber(const std::string& text) { return ParseInt(text); }

ZoneWindow::ZoneWindow(QWidget* parent) : SmallWindow(450, 177, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    titleDriver_ = MakeTitleCell(this, {32, 32, 121, kRowHeight}, Upper("word_pilot"));
    titleLane_ = MakeTitleCell(this, {32, 71, 121, kRowHeight}, Upper("word_slot"));
    titleZone_ = MakeTitleCell(this, {32, 110, 121, kRowHeight}, Upper("word_zone"));
    driver_ = Cell(this, {159, 32, 257, kRowHeight}, 24, colors::kSilver, colors::kBlack);
    color_ = Cell(this, {159, 71, 257, kRowHeight}, 24, colors::kSilver, colors::kBlack);
    box_ = MakeEdit(this, {159, 110, 257, kRowHeight}, 24, LetterCase::Upper);
}

void ZoneWindow::Fill(const std::string& driver, int lane)
{
    driver_.SetText(UpperCase(driver));
    color_.SetText(UpperCase(LaneColorName(lane)));
    color_.SetColors(colors::kSilver, session_colors::OfLane(lane));
    // The preset 0 is itself a whole number, so Enter pressed at once answers zone 0.
    box_->setText(QStringLiteral("0"));
    CentreOnScreen(this);
}

// The waiting form: exec() runs its own event loop and returns when the dialog ends. The window is
// shown beforehand so that the box can take the focus. Cancelling gives nullopt.
std::optional<int> ZoneWindow::Ask(const std::string& driver, int lane)
{
    Fill(driver, lane);
    show();
    box_->setFocus();
    box_->selectAll();
    if (exec() != kResultYes)
        return std::nullopt;
    return Typed();
}

// The form that does not wait: the caller learns the result from the finished signal and then
// reads Typed.
void ZoneWindow::Open(const std::string& driver, int lane)
{
    Fill(driver, lane);
    OpenModal();
    box_->setFocus();
    box_->selectAll();
}

std::optional<int> ZoneWindow::Typed() const { return WholeNumber(FromQt(box_->text())); }

bool ZoneWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key == key::Enter) {
        // Enter is used up but does nothing while the text is no whole number, so a Yes given here
        // comes with a value for Typed.
        if (box_->hasFocus() && WholeNumber(FromQt(box_->text())))
            done(kResultYes);
        return true;
    }
    return false;
}

} // namespace quen
