// The frame of every full-screen page: a borderless 1024 x 768 window with
// two title lines, the logo, a clock box and a message line. Pages derive
// from it, fill their own controls and handle keys in KeyDown.
#pragma once

#include "foundation/keys.h"
#include "screens/key_router.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QTimer;

namespace quen {

class FramePage : public QWidget, public KeyPreview {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    explicit FramePage(QWidget* parent = nullptr);
    // A page deleted while shown must leave the list of shown pages.
    ~FramePage() override;

    // Texts are Windows-1252; shown upper-cased. Each returns whether the
    // screen changed (an equal text is not repainted).
    bool SetTitleA(const std::string& text);
    bool SetTitleB(const std::string& text);
    bool SetMessages(const std::string& text);
    // Red text on the message line (a warning), or the usual black.
    void SetMessagesAlert(bool alert);
    // Shown as given, compared upper-cased.
    bool SetClockText(const std::string& text);
    // Red, green or yellow (colour values) pick entries 1, 3 and 6 of the
    // colour table; any other colour changes nothing.
    // The same colour again paints nothing.
    void SetClockColor(std::int32_t color);
    std::int32_t ClockBackground() const { return clockBackground_; }
    int ClockPaints() const { return clockPaints_; } // palette changes of the clock box so far

    // The clock shows the time of day while the page is shown and active.
    // A page that shows its own time there holds the clock while it runs.
    void HoldClock(bool held);
    bool ClockRunning() const;

    // Shows the page on top and takes the keyboard (there may be no window
    // manager to give it).
    void ShowPage();

    QLabel* TitleA() const { return titleA_; }
    QLabel* TitleB() const { return titleB_; }
    QLabel* Messages() const { return messages_; }
    QLabel* Clock() const { return clock_; }

    bool PreviewKey(const KeyPress& key) final;

protected:
    // A key for this page, whatever control has the focus. True uses it up
    // (the focused control does not see it).
    virtual bool KeyDown(const KeyPress& key);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Covered();
    void Tick();
    void StartClock();

    QLabel* titleA_;
    QLabel* titleB_;
    QLabel* messages_;
    QLabel* clock_;
    QTimer* clockTimer_;
    std::int32_t clockBackground_;
    // Until a colour is asked for, the box shows the frame's own red, which
    // need not be the colour table's red: the first request always paints.
    bool clockColorAsked_ = false;
    QColor clockText_;
    int clockPaints_ = 0;
    bool clockHeld_ = false;
    bool messagesAlert_ = false;
};

// Pages that run a polling loop take their keys from this mailbox.
class MailboxPage : public FramePage {
public:
    using FramePage::FramePage;
    KeyMailbox& Mailbox() { return mailbox_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    KeyMailbox mailbox_;
};

// The owner's name on every page's first title line.
std::string OwnerTitle();

} // namespace quen
