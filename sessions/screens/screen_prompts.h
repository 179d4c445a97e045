// The boxes and extra windows of one session screen, as its engine asks for
// them: confirmations, names, zones, password and text input (modal boxes
// shown without waiting, so the session loop goes on under them), help,
// overlays and bar charts (not modal).
#pragma once

#include "sessions/screens/results_windows.h"
#include "sessions/session_prompts.h"

#include <QMetaObject>

class QDialog;
class QWidget;

namespace quen {

class HelpWindow;
class NamesWindow;
class SessionOverlays;
class ZonesWindow;

class ScreenPrompts final : public SessionPrompts {
public:
    // Any window may be null when the screen has none (the qualifying has no
    // zone window, the practice no names window).
    ScreenPrompts(HelpWindow* help, NamesWindow* names, ZonesWindow* zones, SessionOverlays& overlays);
    ~ScreenPrompts() override;
    ScreenPrompts(const ScreenPrompts&) = delete;
    ScreenPrompts& operator=(const ScreenPrompts&) = delete;

    void OpenBox(const BoxRequest& request) override;
    std::optional<BoxAnswer> TakeAnswer() override;
    void CloseBox() override;

    void ShowHelp(SessionMode mode) override;
    // The GP results pages, when the championship screens gave them; without
    // them a GP session's request is logged.
    void SetResultsWindows(ResultsWindows windows) { results_ = std::move(windows); }
    void ShowResults(const ResultsWindowRequest& request) override;
    bool ResultsVisible() const override { return results_ && results_.visible(); }
    void HideResults() override
    {
        if (results_)
            results_.hide();
    }
    void SetResultsClock(const std::string& text) override
    {
        if (results_)
            results_.setClock(text);
    }

    void ToggleOverlay(Overlay overlay, SessionMode mode) override;
    bool BarsVisible(GraphicBars bars) const override;
    void HideBars(GraphicBars bars) override;
    void ShowBars(GraphicBars bars, const std::optional<std::array<int, 8>>& laps, int scale) override;
    void ResetBars() override;
    void UpdateBars(const std::array<int, 8>& laps, int scale) override;
    void ProcessMessages() override;

private:
    void Answered(int result);

    BoxRequest request_;
    QDialog* open_ = nullptr;
    QMetaObject::Connection finished_;
    std::optional<BoxAnswer> answer_;
    HelpWindow* help_;
    NamesWindow* names_;
    ZonesWindow* zones_;
    SessionOverlays& overlays_;
    ResultsWindows results_;
};

} // namespace quen
