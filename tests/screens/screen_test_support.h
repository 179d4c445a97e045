// Shared set-up of the screen tests: a default configuration in memory, the
// key router, and a way to act on a modal window once it is up.
#pragma once

#include "console/console_link.h"
#include "foundation/lanes.h"
#include "screens/key_router.h"
#include "tests/support/test_configuration.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace quen::test {

inline void UseDefaultConfiguration()
{
    OpenDefaultConfiguration();
    LoadColors();
    LoadLanes();
}

inline void InstallRouter() { InstallKeyRouter(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

// Runs act on the modal window as soon as one is shown (from inside its exec).
// The returned timer may be deleted to call it off.
inline QTimer* WhenModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
    return poll;
}

// Keys go where the keyboard would send them: the focused control, or the window.
// A window just shown on a loaded machine may not be active yet; its own focus
// child is where the keyboard will go once it is.
inline QWidget* KeyTarget(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    if (QWidget* own = window->focusWidget())
        return own;
    return window;
}

inline void Type(QWidget* window, const QString& text) { QTest::keyClicks(KeyTarget(window), text); }

inline void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(window), key, mods);
}

// A console that answers as scripted and records what it was sent.
class FakeConsole final : public ConsoleTransport {
public:
    bool open = true;
    ConsoleReply pingReply{0x55, 0, 0, 0, 0, 0};
    ConsoleReply timeReply{};
    std::uint8_t trackButton = 0;
    std::vector<std::uint8_t> commands;
    std::vector<std::array<std::uint8_t, 3>> threeByte;

    bool IsOpen() const override { return open; }
    ConsoleReply Exchange(std::uint8_t command) override
    {
        commands.push_back(command);
        if (command == 'U')
            return pingReply;
        if (command == 'T' || command == 'Y')
            return timeReply;
        return {};
    }
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t a1, std::uint8_t a2) override
    {
        threeByte.push_back({command, a1, a2});
        return command == '_' ? trackButton : 0;
    }
};

} // namespace quen::test
