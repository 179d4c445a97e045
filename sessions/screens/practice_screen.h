// The practice screen: one row per active lane in lane order with laps, last
// and best lap, the last four laps and the lane's remaining time. Its clock
// box keeps the time of day.
#pragma once

#include "screens/frame_page.h"
#include "sessions/screens/session_cell.h"
#include "sessions/session_view.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quen {

class PracticeScreen final : public MailboxPage {
public:
    explicit PracticeScreen(QWidget* parent = nullptr);
    ~PracticeScreen() override;

    PracticeView& View() { return *view_; }
    void RefreshCaptions();
    void SetOnHide(std::function<void()> onHide) { onHide_ = std::move(onHide); }

    void ShowPracticeRows(const std::vector<PracticeRow>& rows);

    struct RowCells {
        Cell lane, laps, last, best, lastFour, remaining;
    };
    // Cells of lane 1..8 (hidden when the lane is not shown).
    const RowCells& Lane(int lane) const { return rows_[static_cast<std::size_t>(lane - 1)]; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void LayOut(const std::vector<PracticeRow>& rows);

    std::unique_ptr<PracticeView> view_;
    std::array<Cell, 6> titles_;
    std::array<RowCells, 8> rows_;
    std::array<bool, 8> shown_{};
    int shownCount_ = -1;
    std::function<void()> onHide_;
};

} // namespace quen
