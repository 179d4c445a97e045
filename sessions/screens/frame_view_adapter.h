// The frame part of a session view, forwarded to the page's frame.
#pragma once

#include "screens/frame_page.h"
#include "screens/screen_style.h"
#include "sessions/session_view.h"

#include <QLabel>

namespace quen {

template<class View>
class FrameViewOn : public View {
public:
    explicit FrameViewOn(FramePage& page) : page_(page) {}

    void SetTitleA(const std::string& text) override { page_.SetTitleA(text); }
    // The window's name follows title line B, so the session and its phase
    // can be told from outside (task lists, test drivers).
    void SetTitleB(const std::string& text) override
    {
        if (page_.SetTitleB(text))
            page_.setWindowTitle(page_.TitleB()->text());
    }
    void SetMessages(const std::string& text) override { page_.SetMessages(text); }
    void SetMessagesAlert(bool alert) override { page_.SetMessagesAlert(alert); }
    void SetClockText(const std::string& text) override { page_.SetClockText(text); }
    void SetClockColor(ClockColor color) override
    {
        switch (color) {
        case ClockColor::Red: page_.SetClockColor(kColorRed); break;
        case ClockColor::Green: page_.SetClockColor(kColorGreen); break;
        case ClockColor::Yellow: page_.SetClockColor(kColorYellow); break;
        }
    }
    void SetWallClockRunning(bool running) override { page_.HoldClock(!running); }

protected:
    FramePage& page_;
};

} // namespace quen
