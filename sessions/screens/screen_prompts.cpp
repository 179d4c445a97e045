#include "sessions/screens/screen_prompts.h"

#include "foundation/event_log.h"
#include "screens/message_box.h"
#include "screens/password_windows.h"
#include "screens/small_window.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_windows.h"

#include <QCoreApplication>

namespace quen {
namespace {

int ChartIndex(GraphicBars bars) { return bars == GraphicBars::Vertical ? 0 : 1; }

} // namespace

ScreenPrompts::ScreenPrompts(HelpWindow* help, NamesWindow* names, ZoneWindow* zone, SessionOverlays& overlays)
    : help_(help), names_(names), zone_(zone), overlays_(overlays)
{
}

bool ScreenPrompts::Confirm(const std::string& text) { return ShowMessageBox(text) == kResultYes; }

bool ScreenPrompts::EditNames(std::vector<NameEntry>& entries) { return names_ && names_->Edit(entries); }

std::optional<int> ScreenPrompts::AskZone(const std::string& driver, int lane)
{
    if (!zone_)
        return std::nullopt;
    return zone_->Ask(driver, lane);
}

bool ScreenPrompts::AskPassword() { return ThePasswordPrompt().Ask() == kResultYes; }

std::optional<std::string> ScreenPrompts::InputText(const std::string& prompt)
{
    std::string text;
    if (!InputString(prompt, "", &text))
        return std::nullopt;
    return text;
}

void ScreenPrompts::ShowHelp(SessionMode)
{
    if (help_)
        help_->Open();
}

void ScreenPrompts::ShowResults(const ResultsWindowRequest& request)
{
    LogEvent("results window not available : " + request.gpFile);
}

void ScreenPrompts::ToggleOverlay(Overlay overlay, SessionMode)
{
    // Both numberings run top image, bottom image, top video, bottom video.
    overlays_.Toggle(static_cast<int>(overlay));
}

bool ScreenPrompts::BarsVisible(GraphicBars bars) const { return overlays_.BarsVisible(ChartIndex(bars)); }

void ScreenPrompts::HideBars(GraphicBars bars) { overlays_.HideBars(ChartIndex(bars)); }

void ScreenPrompts::ShowBars(GraphicBars bars, const std::optional<std::array<int, 8>>& laps, int scale)
{
    overlays_.ShowBars(ChartIndex(bars), laps ? &*laps : nullptr, scale);
}

void ScreenPrompts::ResetBars() { overlays_.ResetBars(); }

void ScreenPrompts::UpdateBars(const std::array<int, 8>& laps, int scale) { overlays_.RefreshBars(laps, scale); }

void ScreenPrompts::ProcessMessages() { QCoreApplication::processEvents(); }

} // namespace quen
