/*
 * Shows a race as a lane table whose row count follows the number of active lanes, beside two
 * fixed panels of eight rows. The engine draws through the RaceView adapter. ShowLaneRows sets the
 * layout, the lane of each row and all its cells, while ShowBestCells touches only the best cells
 * of rows already laid out, so it depends on an earlier ShowLaneRows with the same row order. The
 * two panels are independent of the table.
 */
#include "sessions/screens/race_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"

#include <QHideEvent>

namespace quen {
namespace {

// Forwards the engine's drawing calls to the page that owns it; it holds no state beyond the
// reference.
class RaceScreenView final : public FrameViewOn<RaceView> {
public:
    explicit RaceScreenView(RaceScreen& screen) : FrameViewOn(screen), screen_(screen) {}
    void ShowLaneRows(const std::vector<RaceLaneRow>& rows) override { screen_.ShowLaneRows(rows); }
    void ShowBestCells(const std::vector<RaceLaneRow>& rows) override { screen_.ShowBestCells(rows); }
    void ShowStandings(const std::vector<StandingPanelRow>& rows) override { screen_.ShowStandings(rows); }
    void ShowNexts(const std::vector<NextPanelRow>& rows) override { screen_.ShowNexts(rows); }

private:
    RaceScreen& screen_;
};

} // namespace

RaceScreen::RaceScreen(QWidget* parent) : MailboxPage(parent), view_(std::make_unique<RaceScreenView>(*this))
{
    const QColor title = session_colors::Title();
    const std::array<QRect, 6> titleBoxes = {QRect(8, 81, 49, 33),    QRect(63, 81, 138, 33),
                                             QRect(207, 81, 202, 33), QRect(415, 81, 234, 33),
                                             QRect(655, 81, 361, 33), QRect(655, 408, 361, 33)};
    for (std::size_t i = 0; i < titles_.size(); ++i)
        titles_[i] = Cell(this, titleBoxes[i], 24, title, colors::kWhite);
    // The lane cells start with empty boxes, because their place depends on the number of lanes;
    // LayOut gives them one before showing them.
    for (RowCells& row : rows_) {
        row.lane = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.laps = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.time = Cell(this, {}, 59, colors::kBlack, colors::kWhite);
        row.driver = Cell(this, {}, 24, colors::kBlack, colors::kWhite);
        row.best = Cell(this, {}, 24, colors::kBlack, colors::kWhite);
        row.mean = Cell(this, {}, 24, colors::kBlack, colors::kWhite);
    }
    for (int k = 0; k < 8; ++k) {
        const int top = 120 + 36 * k;
        auto& s = standings_[static_cast<std::size_t>(k)];
        s[0] = Cell(this, {655, top, 30, 29}, 21, colors::kWhite, colors::kBlack);
        s[1] = Cell(this, {691, top, 183, 29}, 21, colors::kWhite, colors::kBlack);
        s[2] = Cell(this, {880, top, 58, 29}, 21, colors::kWhite, colors::kBlack);
        s[3] = Cell(this, {944, top, 72, 29}, 21, colors::kWhite, colors::kBlack);
        const int nextTop = 447 + 35 * k;
        auto& n = nexts_[static_cast<std::size_t>(k)];
        n[0] = Cell(this, {655, nextTop, 30, 29}, 21, colors::kWhite, colors::kBlack);
        n[1] = Cell(this, {691, nextTop, 183, 29}, 21, colors::kWhite, colors::kBlack);
        n[2] = Cell(this, {880, nextTop, 136, 29}, 21, colors::kSilver, colors::kBlack);
    }
    RefreshCaptions();
    // shown_ starts at -1, so this first call is not taken for an unchanged layout and really
    // hides all the lane rows.
    LayOut(0);
}

RaceScreen::~RaceScreen() = default;

void RaceScreen::RefreshCaptions()
{
    const std::string slot = UpperCase(LanguageText("word_slot"));
    // The slot column is just 49 px wide, so its title is cut to one char. An empty word gives an
    // empty title, as substr(0, 1) is valid on an empty string.
    titles_[0].SetText(slot.substr(0, 1));
    const char* keys[] = {"word_laps", "word_time", "word_informations", "word_classification", "word_nexts"};
    // The first title is set above, so key i belongs to title i + 1.
    for (std::size_t i = 0; i < 5; ++i)
        titles_[i + 1].SetText(UpperCase(LanguageText(keys[i])));
}

// Places and shows the first n rows and hides the others. n must be 0 to 8, since it indexes rows_
// and a larger count would give rows without cells; ShowLaneRows clamps it.
void RaceScreen::LayOut(int n)
{
    // Most updates keep the number of lanes, and then no cell has to move.
    if (n == shown_)
        return;
    shown_ = n;
    // RowHeight divides by n, so zero lanes must not reach it.
    const int height = n > 0 ? RowHeight(n) : 0;
    // Driver sits above best and mean with a 6 px gap, so each half gives up 3 px. With 8 lanes
    // the height is 552 / 8 + 1 = 70 and half is 32: the driver covers 0 to 32 of the row, the
    // lower cells 38 to 70.
    const int half = height / 2 - 3;
    for (int k = 0; k < 8; ++k) {
        RowCells& row = rows_[static_cast<std::size_t>(k)];
        const bool visible = k < n;
        if (visible) {
            const int top = RowTop(n, k);
            row.lane.Place({8, top, 49, height});
            row.laps.Place({63, top, 138, height});
            row.time.Place({207, top, 202, height});
            row.driver.Place({415, top, 234, half});
            row.best.Place({415, top + half + 6, 114, half});
            row.mean.Place({535, top + half + 6, 114, half});
        }
        // Hidden rows keep their old place and text; both are written again when the row comes
        // back.
        for (Cell* cell : {&row.lane, &row.laps, &row.time, &row.driver, &row.best, &row.mean})
            cell->SetVisible(visible);
    }
}

// Shared by the full and the partial update, so that both mark the holder of the best lap in the
// same way, by inverted colours.
void RaceScreen::FillBest(RowCells& cells, const RaceLaneRow& row)
{
    StyleForLane(cells.best, row.lane, row.holdsBest);
    cells.best.SetText(row.best);
}

void RaceScreen::ShowLaneRows(const std::vector<RaceLaneRow>& rows)
{
    // Lays out first, because this sets shown_, the bound of the loop below. A list longer than 8
    // is cut, which also keeps the indexes within rows_.
    LayOut(static_cast<int>(std::min<std::size_t>(rows.size(), 8)));
    for (int k = 0; k < shown_; ++k) {
        const RaceLaneRow& row = rows[static_cast<std::size_t>(k)];
        RowCells& cells = rows_[static_cast<std::size_t>(k)];
        // Remembered for LaneOfRow, since row k need not show lane k + 1 once the rows follow the
        // classification.
        rowLane_[static_cast<std::size_t>(k)] = row.lane;
        StyleForLane(cells.lane, row.lane, false);
        StyleForLane(cells.laps, row.lane, row.passFlag);
        StyleForLane(cells.time, row.lane, false);
        StyleForLane(cells.driver, row.lane, false);
        StyleForLane(cells.mean, row.lane, false);
        cells.lane.SetText(std::to_string(row.lane));
        cells.laps.SetText(row.laps);
        cells.time.SetText(row.lastLap);
        cells.driver.SetText(row.driver);
        cells.mean.SetText(row.mean);
        FillBest(cells, row);
    }
}

void RaceScreen::ShowBestCells(const std::vector<RaceLaneRow>& rows)
{
    // Bounded by both counts, as this call does not change the layout. Entry k goes to row k
    // without a look at rowLane_, so a list in another order would put bests beside the wrong
    // drivers.
    for (int k = 0; k < shown_ && k < static_cast<int>(rows.size()); ++k)
        FillBest(rows_[static_cast<std::size_t>(k)], rows[static_cast<std::size_t>(k)]);
}

// Writes texts only: unlike the lane cells, these keep the colours given at construction. Places
// past the end of the list are cleared, so no old driver stays behind.
void RaceScreen::ShowStandings(const std::vector<StandingPanelRow>& rows)
{
    for (std::size_t k = 0; k < standings_.size(); ++k) {
        auto& cells = standings_[k];
        const StandingPanelRow empty;
        const StandingPanelRow& row = k < rows.size() ? rows[k] : empty;
        cells[0].SetText(row.position);
        cells[1].SetText(row.driver);
        cells[2].SetText(row.value);
        cells[3].SetText(row.gap);
    }
}

void RaceScreen::ShowNexts(const std::vector<NextPanelRow>& rows)
{
    for (std::size_t k = 0; k < nexts_.size(); ++k) {
        auto& cells = nexts_[k];
        const NextPanelRow empty;
        const NextPanelRow& row = k < rows.size() ? rows[k] : empty;
        cells[0].SetText(row.number);
        cells[1].SetText(row.driver);
        cells[2].SetText(row.colorName);
        // Lane 0 or below means no lane colour to look up, and the text falls back to black.
        cells[2].SetColors(colors::kSilver, row.lane > 0 ? session_colors::OfLane(row.lane) : colors::kBlack);
    }
}

// Lets the owner take down what lies over the page, whichever way the page was hidden.
void RaceScreen::hideEvent(QHideEvent* event)
{
    MailboxPage::hideEvent(event);
    if (onHide_)
        onHide_();
}

} // namespace quen
