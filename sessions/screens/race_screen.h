// The race screen: one row per active lane (in classification order once the
// race runs), the GP classification panel and the next session's drivers.
#pragma once

#include "screens/frame_page.h"
#include "sessions/screens/frame_view_adapter.h"
#include "sessions/screens/session_cell.h"
#include "sessions/session_view.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quen {

class RaceScreen final : public MailboxPage {
public:
    explicit RaceScreen(QWidget* parent = nullptr);
    ~RaceScreen() override;

    // What the race engine draws on.
    RaceView& View() { return *view_; }
    // Column titles from the current language.
    void RefreshCaptions();
    // Called when the screen is hidden (the overlays go with it).
    void SetOnHide(std::function<void()> onHide) { onHide_ = std::move(onHide); }

    void ShowLaneRows(const std::vector<RaceLaneRow>& rows);
    void ShowBestCells(const std::vector<RaceLaneRow>& rows);
    void ShowStandings(const std::vector<StandingPanelRow>& rows);
    void ShowNexts(const std::vector<NextPanelRow>& rows);

    struct RowCells {
        Cell lane, laps, time, driver, best, mean;
    };
    // Row k (0 = top) of the lane table and the lane it shows.
    const RowCells& Row(int k) const { return rows_[static_cast<std::size_t>(k)]; }
    int LaneOfRow(int k) const { return rowLane_[static_cast<std::size_t>(k)]; }
    int RowsShown() const { return shown_; }
    const std::array<Cell, 4>& StandingRow(int k) const { return standings_[static_cast<std::size_t>(k)]; }
    const std::array<Cell, 3>& NextRow(int k) const { return nexts_[static_cast<std::size_t>(k)]; }

    // Row geometry for n active lanes.
    static int RowHeight(int n) { return (600 - 6 * n) / n + 1; }
    static int RowTop(int n, int k) { return 120 + k * (RowHeight(n) + 6); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void LayOut(int n);
    void FillBest(RowCells& cells, const RaceLaneRow& row);

    std::unique_ptr<RaceView> view_;
    std::array<Cell, 6> titles_;
    std::array<RowCells, 8> rows_;
    std::array<int, 8> rowLane_{};
    int shown_ = -1;
    std::array<std::array<Cell, 4>, 8> standings_;
    std::array<std::array<Cell, 3>, 8> nexts_;
    std::function<void()> onHide_;
};

} // namespace quen
