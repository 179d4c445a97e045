/*
 * Builds a fixed grid of cells once, in the constructor, and from then on only rewrites their
 * texts and colours. The session draws through the QualifyingView that View() returns; its adapter
 * forwards the calls to the Show methods, which work on separate texts and so do not depend on
 * each other's order. The page keeps no row data besides what the cells hold, so each list must
 * arrive complete: rows past its end are blanked, and entries past the eighth are not shown.
 */
#include "sessions/screens/qualifying_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"
#include "sessions/screens/frame_view_adapter.h"

#include <QHideEvent>

namespace quen {
namespace {

// Keeps the engine's view interface apart from the widget class. The page owns this object and the
// object refers back to the page, so it must not be used after the page is gone.
class QualifyingScreenView final : public FrameViewOn<QualifyingView> {
public:
    explicit QualifyingScreenView(QualifyingScreen& screen) : FrameViewOn(screen), screen_(screen) {}
    void ShowRun(const QualifyingRunDisplay& run) override { screen_.ShowRun(run); }
    void ShowLapColumn(const std::vector<LapColumnRow>& rows) override { screen_.ShowLapColumn(rows); }
    void ShowStandings(const std::vector<StandingPanelRow>& rows) override { screen_.ShowStandings(rows); }
    void ShowNexts(const std::vector<NextPanelRow>& rows) override { screen_.ShowNexts(rows); }

private:
    QualifyingScreen& screen_;
};

// Pixel geometry of one tag and value pair, with the value's text size. Each value starts where
// its tag ends: the first tag covers 81 to 150, its value 150 to 236.
struct Block {
    int tagTop, tagHeight, valueTop, valueHeight, valuePixels;
};
// Driver, time, laps and best: tag (51 px) above its value.
constexpr std::array<Block, 4> kBlocks = {
    {{81, 69, 150, 86, 53}, {242, 69, 311, 90, 72}, {408, 68, 476, 82, 72}, {564, 69, 633, 88, 72}}};
// Top and height of each lap row, with 6 or 7 px between rows: the first ends at 81 + 74 = 155 and
// the second starts at 162. The last ends at 721, level with the last value block on the left.
constexpr std::array<std::array<int, 2>, 8> kLapRows = {
    {{81, 74}, {162, 74}, {242, 76}, {325, 76}, {408, 72}, {487, 71}, {564, 75}, {646, 75}}};

} // namespace

QualifyingScreen::QualifyingScreen(QWidget* parent)
    : MailboxPage(parent), view_(std::make_unique<QualifyingScreenView>(*this))
{
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        const Block& b = kBlocks[i];
        tags_[i] = Cell(this, {8, b.tagTop, 305, b.tagHeight}, 51, colors::kBlack, session_colors::Dim(),
                        Qt::AlignLeft | Qt::AlignVCenter);
        values_[i] = Cell(this, {8, b.valueTop, 305, b.valueHeight}, b.valuePixels, colors::kBlack, colors::kWhite);
    }
    for (std::size_t k = 0; k < laps_.size(); ++k) {
        const auto [top, height] = kLapRows[k];
        laps_[k][0] = Cell(this, {319, top, 90, height}, 53, colors::kBlack, colors::kWhite);
        laps_[k][1] = Cell(this, {415, top, 196, height}, 53, colors::kBlack, colors::kWhite);
    }
    classificationTitle_ = Cell(this, {617, 81, 399, 33}, 24, session_colors::Title(), colors::kWhite);
    nextsTitle_ = Cell(this, {617, 408, 399, 33}, 24, session_colors::Title(), colors::kWhite);
    // Standings rows are 36 px apart, so the last starts at 120 + 36 * 7 = 372 and ends at 401,
    // above the second title at 408. The rows under that title are 35 px apart and end at 692 + 29
    // = 721.
    for (int k = 0; k < 8; ++k) {
        const int top = 120 + 36 * k;
        auto& s = standings_[static_cast<std::size_t>(k)];
        s[0] = Cell(this, {617, top, 30, 29}, 21, colors::kWhite, colors::kBlack);
        s[1] = Cell(this, {653, top, 183, 29}, 21, colors::kWhite, colors::kBlack);
        s[2] = Cell(this, {842, top, 80, 29}, 21, colors::kWhite, colors::kBlack);
        s[3] = Cell(this, {928, top, 88, 29}, 21, colors::kWhite, colors::kBlack);
        const int nextTop = 447 + 35 * k;
        auto& n = nexts_[static_cast<std::size_t>(k)];
        n[0] = Cell(this, {617, nextTop, 30, 29}, 21, colors::kWhite, colors::kBlack);
        n[1] = Cell(this, {653, nextTop, 208, 29}, 21, colors::kWhite, colors::kBlack);
        n[2] = Cell(this, {867, nextTop, 149, 29}, 21, colors::kSilver, colors::kBlack);
    }
    RefreshCaptions();
}

QualifyingScreen::~QualifyingScreen() = default;

void QualifyingScreen::RefreshCaptions()
{
    // The order of the keys must follow the order of tags_, since the two are paired by index.
    const char* keys[] = {"word_pilot", "word_time", "word_laps", "word_best"};
    for (std::size_t i = 0; i < tags_.size(); ++i)
        tags_[i].SetText(" " + UpperCase(LanguageText(keys[i])));
    classificationTitle_.SetText(UpperCase(LanguageText("word_classification")));
    nextsTitle_.SetText(UpperCase(LanguageText("word_nexts")));
}

void QualifyingScreen::ShowRun(const QualifyingRunDisplay& run)
{
    const QColor lc = session_colors::OfLane(run.lane);
    // Same order as the tags, so index 2 is the laps cell that the pass flag inverts.
    const std::array<const std::string*, 4> texts = {&run.driver, &run.lastLap, &run.laps, &run.best};
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const bool inverted = i == 2 && run.passFlag; // the laps tag and cell while the pass flag is set
        values_[i].SetColors(inverted ? lc : colors::kBlack, inverted ? colors::kBlack : lc);
        tags_[i].SetColors(inverted ? lc : colors::kBlack, inverted ? colors::kBlack : session_colors::Dim());
        values_[i].SetText(*texts[i]);
    }
    // Colours only: the lap texts come through ShowLapColumn, so laps already listed take the new
    // lane's colour at once.
    for (auto& row : laps_)
        for (Cell& cell : row)
            cell.SetColors(colors::kBlack, lc);
}

void QualifyingScreen::ShowLapColumn(const std::vector<LapColumnRow>& rows)
{
    for (std::size_t k = 0; k < laps_.size(); ++k) {
        laps_[k][0].SetText(k < rows.size() ? rows[k].number : std::string());
        laps_[k][1].SetText(k < rows.size() ? rows[k].time : std::string());
    }
}

void QualifyingScreen::ShowStandings(const std::vector<StandingPanelRow>& rows)
{
    for (std::size_t k = 0; k < standings_.size(); ++k) {
        // Must live as long as row, which refers to it when the list is too short; texts then
        // points at its strings.
        const StandingPanelRow empty;
        const StandingPanelRow& row = k < rows.size() ? rows[k] : empty;
        auto& cells = standings_[k];
        const std::array<const std::string*, 4> texts = {&row.position, &row.driver, &row.value, &row.gap};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Set on each call for plain rows too, because the highlighted driver may have moved
            // to another row since the last one.
            cells[i].SetColors(row.current ? colors::kBlack : colors::kWhite,
                               row.current ? colors::kYellow : colors::kBlack);
            cells[i].SetText(*texts[i]);
        }
    }
}

void QualifyingScreen::ShowNexts(const std::vector<NextPanelRow>& rows)
{
    for (std::size_t k = 0; k < nexts_.size(); ++k) {
        const NextPanelRow empty;
        const NextPanelRow& row = k < rows.size() ? rows[k] : empty;
        auto& cells = nexts_[k];
        cells[0].SetText(row.number);
        cells[1].SetText(row.driver);
        cells[2].SetText(row.colorName);
        // A colour is looked up just for lanes above 0; a row without a lane gets plain black on
        // silver.
        cells[2].SetColors(colors::kSilver, row.lane > 0 ? session_colors::OfLane(row.lane) : colors::kBlack);
    }
}

// Runs the hook after the base class has handled the event. An empty hook is allowed, and the
// owner clears it that way before deleting the page.
void QualifyingScreen::hideEvent(QHideEvent* event)
{
    MailboxPage::hideEvent(event);
    if (onHide_)
        onHide_();
}

} // namespace quen
