/*
 * Builds the small windows around a session: the key help, the drivers' names and the zones. The
 * help functions pair key names with words from the language table. The other two windows are
 * filled by Open, which shows them without waiting; their KeyDown closes them with kResultYes or
 * kResultNo, and the caller then reads the boxes through Typed. Each of them keeps its rows as
 * parallel vectors of cells and edit boxes, created in the constructor and filled again at each
 * opening, so one index means the same row in all of them.
 */
#include "sessions/screens/session_windows.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/type_ahead.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace quen {
namespace {

std::string Pair(const char* a, const char* b) { return UpperCase(LanguageText(a) + " " + LanguageText(b)); }

// Rows are 33 high and start 39 apart, which leaves a gap of 6 between them.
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

// Shared by the race and qualifying help; returned by value, so the race help can add its own
// lines to its copy.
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
    // The inner list has one number for each help line: six here, for the four overlay lines and
    // the two added above. A new line needs a new number.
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
    // Eleven numbers for the eleven lines above; the two lists have to grow together.
    return new HelpWindow({430, 529, 30, 30, 147, 183, 210, {71, 110, 149, 188, 227, 266, 305, 344, 383, 422, 461}},
                          lines);
}

// --- names window ---

NamesWindow::NamesWindow(int width, int height, std::vector<int> lanes, const NameRegister* names)
    : SmallWindow(width, height), lanes_(std::move(lanes)), qualifying_(lanes_.size() == 1)
{
    // qualifying_ is worked out from lanes_, not from the parameter, which has been moved from by
    // then. That needs lanes_ to stay declared before qualifying_.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    MakeTitleCell(this, {31, 32, 82, kRowHeight}, UpperText("word_slot"));
    MakeTitleCell(this, {119, 32, 130, kRowHeight}, UpperText("word_color"));
    MakeTitleCell(this, {255, 32, 194, kRowHeight}, UpperText("word_name"));
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        // Row 0 starts at 71 and row 7 at 71 + 39 * 7 = 344, so the last race row ends at 377,
        // inside the height of 411.
        const int top = 71 + 39 * static_cast<int>(i);
        numbers_.emplace_back(this, QRect(31, top, 82, kRowHeight), 24, colors::kBlack, colors::kWhite);
        colorNames_.emplace_back(this, QRect(119, top, 130, kRowHeight), 24, colors::kBlack, colors::kWhite);
        boxes_.push_back(MakeEdit(this, {255, top, 194, kRowHeight}, 24, LetterCase::Upper));
        AttachTypeAhead(boxes_.back(), names);
    }
    Refresh();
}

NamesWindow* NamesWindow::ForRace(const NameRegister* names)
{
    return new NamesWindow(481, 411, {1, 2, 3, 4, 5, 6, 7, 8}, names);
}

// The single lane is what switches the constructor to qualifying; its number 1 only holds the
// place until Refresh reads the setting.
NamesWindow* NamesWindow::ForQualifying(const NameRegister* names) { return new NamesWindow(465, 138, {1}, names); }

// Runs at each Fill as well as in the constructor, so a changed setting shows at the next opening.
void NamesWindow::Refresh()
{
    if (qualifying_) {
        // The window always shows the lane of the qualifying setting.
        const std::optional<int> lane = WholeNumber(GetParameter("slot_qualifying"));
        // A setting of 5 gives lane 5; a missing, unreadable or out-of-range one, such as 9, falls
        // back to lane 1.
        lanes_[0] = lane && *lane >= 1 && *lane <= 8 ? *lane : 1;
    }
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        numbers_[i].SetText(std::to_string(lanes_[i]));
        colorNames_[i].SetText(UpperCase(LaneColorName(lanes_[i])));
        colorNames_[i].SetColors(colors::kBlack, session_colors::OfLane(lanes_[i]));
    }
}

// In qualifying every entry belongs to the one box, whatever its lane. In the race lane 3 gives
// box 2, and a lane outside 1 to 8 gives null, which the callers skip.
QLineEdit* NamesWindow::BoxOf(const NameEntry& entry) const
{
    if (qualifying_)
        return boxes_[0];
    return entry.lane >= 1 && entry.lane <= 8 ? boxes_[static_cast<std::size_t>(entry.lane - 1)] : nullptr;
}

void NamesWindow::Fill(const std::vector<NameEntry>& entries)
{
    Refresh();
    // Emptied first, or a lane without an entry would still show the name from the opening before.
    for (QLineEdit* box : boxes_)
        box->clear();
    for (const NameEntry& entry : entries)
        if (QLineEdit* box = BoxOf(entry))
            box->setText(ToQt(entry.name));
    CentreOnScreen(this);
}

// Works on its own copy and replaces only the names: order and lanes stay, and an entry without a
// box keeps the name it came with.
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
    // Each showing starts in the first box with its text selected, so typing replaces the old
    // name.
    boxes_[0]->setFocus();
    boxes_[0]->selectAll();
}

int NamesWindow::FocusedRow() const
{
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->hasFocus())
            return static_cast<int>(i);
    return -1;
}

bool NamesWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    if (key.key == key::Enter) {
        const int row = FocusedRow();
        // With no name box focused, Enter is used up without moving or closing anything.
        if (row < 0)
            return true;
        // Enter on the last row confirms: row 7 in the race, and in qualifying already row 0, as 0
        // + 1 reaches the one box.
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

// --- zone window ---

std::optional<int> WholeNumber(const std::string& text) { return ParseInt(text); }

namespace {

// Columns of the zone window: lane, colour, driver, zone box.
constexpr int kZoneLeft[] = {31, 97, 233, 489};
// Each column starts 6 after the one before ends: 31 + 60 + 6 = 97, then 233, then 489. The last
// ends at 589, which leaves the left margin of 31 on the right of the 620 too.
constexpr int kZoneWidth[] = {60, 130, 250, 100};
constexpr int kZonesWidth = 620;
constexpr int kLinesLeft = 31, kLinesWidth = kZonesWidth - 2 * kLinesLeft;
constexpr int kMeaningHeight = 54;

int RowTop(int row) { return 71 + 39 * row; }

} // namespace

// All eight rows are made here once; Open only fills the ones it needs and Lay hides the rest.
ZonesWindow::ZonesWindow(QWidget* parent) : SmallWindow(kZonesWidth, 241, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - zones"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const char* titles[] = {"word_slot", "word_color", "word_pilot", "word_zone"};
    for (int c = 0; c < 4; ++c)
        MakeTitleCell(this, {kZoneLeft[c], 32, kZoneWidth[c], kRowHeight}, UpperText(titles[c]));
    for (int r = 0; r < kMostRows; ++r) {
        const int top = RowTop(r);
        lanes_.emplace_back(this, QRect(kZoneLeft[0], top, kZoneWidth[0], kRowHeight), 24, colors::kBlack,
                            colors::kWhite);
        colorNames_.emplace_back(this, QRect(kZoneLeft[1], top, kZoneWidth[1], kRowHeight), 24, colors::kBlack,
                                 colors::kWhite);
        drivers_.emplace_back(this, QRect(kZoneLeft[2], top, kZoneWidth[2], kRowHeight), 24, colors::kSilver,
                              colors::kBlack);
        boxes_.push_back(MakeEdit(this, {kZoneLeft[3], top, kZoneWidth[3], kRowHeight}, 24, LetterCase::Upper));
    }
    meaning_ = MakeStaticText(this, {kLinesLeft, 0, kLinesWidth, kMeaningHeight}, colors::kWorkspace, colors::kBlack,
                              20, ToQt(UpperCase(LanguageText("frase_zone_meaning"))));
    keys_ = MakeStaticText(
        this, {kLinesLeft, 0, kLinesWidth, kRowHeight}, colors::kWhite, colors::kBlack, 24,
        ToQt(UpperCase("[ENTER] " + LanguageText("word_next") + "  [F10] " + LanguageText("word_confirm") + "  [ESC] " +
                       LanguageText("word_zones") + " 0")));
    Lay();
}

// Places the two text lines under the last row shown. Two rows: the meaning at 110 + 33 + 12 =
// 155, the keys at 155 + 54 + 6 = 215, the height 215 + 33 + 32 = 280. No rows are laid out like
// one, which gives the constructor's height of 241.
void ZonesWindow::Lay()
{
    for (int r = 0; r < kMostRows; ++r) {
        const bool shown = r < rows_;
        lanes_[r].SetVisible(shown);
        colorNames_[r].SetVisible(shown);
        drivers_[r].SetVisible(shown);
        boxes_[r]->setVisible(shown);
    }
    const int meaningTop = RowTop(std::max(rows_, 1) - 1) + kRowHeight + 12;
    meaning_->move(kLinesLeft, meaningTop);
    keys_->move(kLinesLeft, meaningTop + kMeaningHeight + 6);
    setFixedSize(kZonesWidth, keys_->y() + kRowHeight + 32);
}

void ZonesWindow::Open(const std::vector<NameEntry>& drivers)
{
    // Drivers past the eighth get no row, and Typed then returns fewer zones than there were
    // drivers.
    rows_ = std::min<int>(static_cast<int>(drivers.size()), kMostRows);
    for (int r = 0; r < rows_; ++r) {
        const NameEntry& entry = drivers[static_cast<std::size_t>(r)];
        lanes_[r].SetText(std::to_string(entry.lane));
        colorNames_[r].SetText(UpperCase(LaneColorName(entry.lane)));
        colorNames_[r].SetColors(colors::kBlack, session_colors::OfLane(entry.lane));
        drivers_[r].SetText(UpperCase(entry.name));
        boxes_[r]->setText(QStringLiteral("0"));
    }
    // The height depends on rows_, so the layout has to come before the centring.
    Lay();
    CentreOnScreen(this);
    OpenModal();
    Focus(0);
}

std::vector<int> ZonesWindow::Typed() const
{
    std::vector<int> zones;
    // After Confirm each box holds a number; the fallback of 0 counts only when this is read
    // without a confirmation.
    for (int r = 0; r < rows_; ++r)
        zones.push_back(WholeNumber(FromQt(boxes_[r]->text())).value_or(0));
    return zones;
}

int ZonesWindow::FocusedRow() const
{
    for (int r = 0; r < rows_; ++r)
        if (boxes_[r]->hasFocus())
            return r;
    return -1;
}

void ZonesWindow::Focus(int row)
{
    // Also covers Open with no drivers, where Focus(0) finds no row.
    if (row < 0 || row >= rows_)
        return;
    boxes_[row]->setFocus();
    boxes_[row]->selectAll();
}

// Checks from the top, so the first bad box gets the focus. With no rows there is nothing to check
// and the window closes with yes.
void ZonesWindow::Confirm()
{
    for (int r = 0; r < rows_; ++r)
        if (!WholeNumber(FromQt(boxes_[r]->text()))) {
            Focus(r);
            return;
        }
    done(kResultYes);
}

bool ZonesWindow::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        done(kResultNo);
        return true;
    }
    // Only the plain F10 confirms; with a modifier held the key is left unhandled.
    if (key.key == key::F10 && key.shift == 0) {
        Confirm();
        return true;
    }
    if (key.key == key::Enter) {
        const int row = FocusedRow();
        // A box without a whole number holds Enter back, so the focus stays where the mistake is.
        if (row < 0 || !WholeNumber(FromQt(boxes_[row]->text())))
            return true;
        // The last row goes through Confirm and not straight to done, because an earlier box may
        // have been left with a bad text by other means than Enter.
        if (row + 1 < rows_)
            Focus(row + 1);
        else
            Confirm();
        return true;
    }
    return false;
}

} // namespace quen
