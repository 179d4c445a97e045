/*
 * Turns the engine's requests for boxes into dialogs that are opened without waiting. OpenBox
 * remembers the request and connects to the dialog's finished signal, Answered turns the result
 * into a BoxAnswer, and the engine collects it with TakeAnswer. One box at most is pending at a
 * time. Help, results pages, overlays and bars are passed straight on to their windows.
 */
#include "sessions/screens/screen_prompts.h"

#include "foundation/event_log.h"
#include "screens/message_box.h"
#include "screens/password_windows.h"
#include "screens/small_window.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_windows.h"

#include <QCoreApplication>
#include <QDialog>

#include <utility>

namespace quen {
namespace {

// Must agree with the chart numbers of SessionOverlays: 0 vertical, 1 horizontal.
int ChartIndex(GraphicBars bars) { return bars == GraphicBars::Vertical ? 0 : 1; }

} // namespace

ScreenPrompts::ScreenPrompts(HelpWindow* help, NamesWindow* names, ZonesWindow* zones, SessionOverlays& overlays)
    : help_(help), names_(names), zones_(zones), overlays_(overlays)
{}

ScreenPrompts::~ScreenPrompts() { CloseBox(); }

void ScreenPrompts::OpenBox(const BoxRequest& request)
{
    // Drops any pending box and uncollected answer, so that an old answer cannot be taken for this
    // request.
    CloseBox();
    // Kept as a copy because Answered needs the kind and the names after this call has returned.
    request_ = request;
    answer_.reset();
    QDialog* box = nullptr;
    switch (request.kind) {
    case BoxRequest::Kind::Confirm:
        TheMessageBox().Open(request.text);
        box = &TheMessageBox();
        break;
    case BoxRequest::Kind::Names:
        if (names_) {
            names_->Open(request.names);
            box = names_;
        }
        break;
    case BoxRequest::Kind::Zones:
        if (zones_) {
            zones_->Open(request.names);
            box = zones_;
        }
        break;
    case BoxRequest::Kind::Password:
        ThePasswordPrompt().Open();
        box = &ThePasswordPrompt();
        break;
    case BoxRequest::Kind::Input:
        TheInputString().Open(request.text, "");
        box = &TheInputString();
        break;
    }
    if (!box) {
        answer_ = BoxAnswer{}; // a screen without that window: as if cancelled
        return;
    }
    open_ = box;
    // The box, not this object, is the connection's context, so the connection would outlast this
    // object; the destructor therefore goes through CloseBox.
    finished_ = QObject::connect(box, &QDialog::finished, box, [this](int result) { Answered(result); });
}

void ScreenPrompts::Answered(int result)
{
    // Undone after one answer, or the next use of the same dialog would be reported here with the
    // old request.
    QObject::disconnect(finished_);
    open_ = nullptr;
    BoxAnswer answer;
    answer.accepted = result == kResultYes;
    if (answer.accepted) {
        // Typed values are read only on acceptance. names_ and zones_ cannot be null in their
        // cases, as OpenBox connects no dialog without them.
        switch (request_.kind) {
        case BoxRequest::Kind::Names: answer.names = names_->Typed(request_.names); break;
        case BoxRequest::Kind::Zones: answer.zones = zones_->Typed(); break;
        case BoxRequest::Kind::Input: answer.text = TheInputString().Typed(); break;
        default: break;
        }
    }
    answer_ = answer;
}

// Hands out an answer once; until the next one arrives the result is empty.
std::optional<BoxAnswer> ScreenPrompts::TakeAnswer() { return std::exchange(answer_, std::nullopt); }

void ScreenPrompts::CloseBox()
{
    answer_.reset();
    if (!open_)
        return;
    // Disconnected before done(), which emits finished: a box closed by the program must not leave
    // an answer.
    QObject::disconnect(finished_);
    QDialog* box = std::exchange(open_, nullptr);
    box->done(kResultNo);
}

void ScreenPrompts::ShowHelp(SessionMode)
{
    if (help_)
        help_->Open();
}

void ScreenPrompts::ShowResults(const ResultsWindowRequest& request)
{
    if (results_)
        results_.show(request);
    else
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

// Dialog results are delivered in here as well, so an answer may be waiting after this call.
void ScreenPrompts::ProcessMessages() { QCoreApplication::processEvents(); }

} // namespace quen
