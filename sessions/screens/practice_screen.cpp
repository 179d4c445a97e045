/*
 * Draws the practice table as six columns of cells with one row for each lane that is reported.
 * Rows arrive through a small view object that forwards them to the screen. Each update first
 * settles which lanes are visible and where they sit, then writes texts and colours into the cells
 * fixed to each lane. Positions are worked out again only when the set of lanes changes, so an
 * ordinary update touches just the contents.
 */
#include "sessions/screens/practice_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"
#include "sessions/screens/frame_view_adapter.h"
#include "sessions/screens/race_screen.h"

#include <QHideEvent>
#include <QLabel>

namespace quen {
namespace {

// Adds the practice rows to the frame calls it inherits. It holds plain references to the screen
// that owns it, so it must not outlive that screen.
class PracticeScreenView final : public FrameViewOn<PracticeView> {
public:
    explicit PracticeScreenView(PracticeScreen& screen) : FrameViewOn(screen), screen_(screen) {}
    void ShowPracticeRows(const std::vector<PracticeRow>& rows) override { screen_.ShowPracticeRows(rows); }

private:
    PracticeScreen& screen_;
};

} // namespace

PracticeScreen::PracticeScreen(QWidget* parent)
    : MailboxPage(parent), view_(std::make_unique<PracticeScreenView>(*this))
{
    const std::array<QRect, 6> titleBoxes = {QRect(8, 81, 49, 33),    QRect(63, 81, 138, 33),  QRect(207, 81, 199, 33),
                                             QRect(415, 81, 196, 33), QRect(617, 81, 192, 33), QRect(815, 81, 201, 33)};
    for (std::size_t i = 0; i < titles_.size(); ++i)
        titles_[i] = Cell(this, titleBoxes[i], 24, session_colors::Title(), colors::kWhite);
    // Row cells start hidden and without a place, because their height depends on how many lanes
    // are shown. LayOut gives them both.
    for (RowCells& row : rows_) {
        row.lane = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.laps = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.last = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.best = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.lastFour = Cell(this, {}, 28, colors::kBlack, colors::kWhite);
        row.lastFour.Label()->setWordWrap(true);
        row.remaining = Cell(this, {}, 53, colors::kBlack, colors::kWhite);
        for (Cell* cell : {&row.lane, &row.laps, &row.last, &row.best, &row.lastFour, &row.remaining})
            cell->SetVisible(false);
    }
    RefreshCaptions();
}

PracticeScreen::~PracticeScreen() = default;

void PracticeScreen::RefreshCaptions()
{
    // The lane column is only 49 wide, so its caption is cut to one character. The other five
    // captions follow in the order of the columns.
    titles_[0].SetText(UpperCase(LanguageText("word_slot")).substr(0, 1));
    const char* keys[] = {"word_laps", "word_time", "word_best", "word_lasts", "word_remainder"};
    for (std::size_t i = 0; i < 5; ++i)
        titles_[i + 1].SetText(UpperCase(LanguageText(keys[i])));
}

void PracticeScreen::LayOut(const std::vector<PracticeRow>& rows)
{
    std::array<bool, 8> shown{};
    for (const PracticeRow& row : rows)
        if (row.lane >= 1 && row.lane <= 8)
            shown[static_cast<std::size_t>(row.lane - 1)] = true;
    // The count starts at -1 so that the first call always lays out. Without that test, a first
    // call with no rows would match the all-false start value and be skipped.
    if (shown == shown_ && shownCount_ >= 0)
        return;
    shown_ = shown;
    int n = 0;
    for (bool s : shown)
        n += s;
    shownCount_ = n;
    // With no lane shown the height stays 0 and the row formula is not asked to deal with zero
    // rows.
    const int height = n > 0 ? RaceScreen::RowHeight(n) : 0;
    int k = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowCells& row = rows_[i];
        if (shown[i]) {
            // Visible lanes are packed from the top without gaps: if only lanes 2 and 5 are shown,
            // they take places 0 and 1 of 2.
            const int top = RaceScreen::RowTop(n, k++);
            row.lane.Place({8, top, 49, height});
            row.laps.Place({63, top, 138, height});
            row.last.Place({207, top, 199, height});
            row.best.Place({412, top, 199, height});
            row.lastFour.Place({617, top, 192, height});
            row.remaining.Place({815, top, 201, height});
        }
        for (Cell* cell : {&row.lane, &row.laps, &row.last, &row.best, &row.lastFour, &row.remaining})
            cell->SetVisible(shown[i]);
    }
}

void PracticeScreen::ShowPracticeRows(const std::vector<PracticeRow>& rows)
{
    LayOut(rows);
    for (const PracticeRow& row : rows) {
        // Layout ignores the same out-of-range lanes, and the check must come before the lane is
        // used as an index.
        if (row.lane < 1 || row.lane > 8)
            continue;
        RowCells& cells = rows_[static_cast<std::size_t>(row.lane - 1)];
        if (!row.hasTime) {
            // A lane without time: its last texts stay, the remaining time dims.
            cells.remaining.SetColors(colors::kBlack, session_colors::Dim());
            cells.remaining.SetText(row.remaining);
            continue;
        }
        // The last argument is set for a cell that has something to mark: a pass, a spoken lap or
        // the best time. Styling the remaining time here as well replaces the dim colours once the
        // lane has time again.
        StyleForLane(cells.lane, row.lane, false);
        StyleForLane(cells.laps, row.lane, row.passFlag);
        StyleForLane(cells.last, row.lane, row.speechLane);
        StyleForLane(cells.best, row.lane, row.holdsBest);
        StyleForLane(cells.lastFour, row.lane, false);
        StyleForLane(cells.remaining, row.lane, false);
        cells.lane.SetText(std::to_string(row.lane));
        cells.laps.SetText(row.laps);
        cells.last.SetText(row.lastLap);
        cells.best.SetText(row.best);
        cells.lastFour.SetText(row.lastFour);
        cells.remaining.SetText(row.remaining);
    }
}

void PracticeScreen::hideEvent(QHideEvent* event)
{
    MailboxPage::hideEvent(event);
    // The callback is optional, and calling an empty std::function would throw. It runs after the
    // base class has handled the event.
    if (onHide_)
        onHide_();
}

} // namespace quen
