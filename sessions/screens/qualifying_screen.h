// The qualifying screen: the running driver's block on the left, his last
// eight laps in the middle, the GP classification and the runs to come on
// the right.
#pragma once

#include "screens/frame_page.h"
#include "sessions/screens/session_cell.h"
#include "sessions/session_view.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quen {

class QualifyingScreen final : public MailboxPage {
public:
    explicit QualifyingScreen(QWidget* parent = nullptr);
    ~QualifyingScreen() override;

    QualifyingView& View() { return *view_; }
    void RefreshCaptions();
    void SetOnHide(std::function<void()> onHide) { onHide_ = std::move(onHide); }

    void ShowRun(const QualifyingRunDisplay& run);
    void ShowLapColumn(const std::vector<LapColumnRow>& rows);
    void ShowStandings(const std::vector<StandingPanelRow>& rows);
    void ShowNexts(const std::vector<NextPanelRow>& rows);

    // Tags 0 driver, 1 time, 2 laps, 3 best; values likewise.
    const Cell& Tag(int i) const { return tags_[static_cast<std::size_t>(i)]; }
    const Cell& Value(int i) const { return values_[static_cast<std::size_t>(i)]; }
    const std::array<Cell, 2>& LapRow(int k) const { return laps_[static_cast<std::size_t>(k)]; }
    const std::array<Cell, 4>& StandingRow(int k) const { return standings_[static_cast<std::size_t>(k)]; }
    const std::array<Cell, 3>& NextRow(int k) const { return nexts_[static_cast<std::size_t>(k)]; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QualifyingView> view_;
    std::array<Cell, 4> tags_, values_;
    std::array<std::array<Cell, 2>, 8> laps_;
    Cell classificationTitle_, nextsTitle_;
    std::array<std::array<Cell, 4>, 8> standings_;
    std::array<std::array<Cell, 3>, 8> nexts_;
    std::function<void()> onHide_;
};

} // namespace quen
