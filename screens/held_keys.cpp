#include "screens/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace quen {
namespace {

using KeyQueue = std::deque<std::unique_ptr<QKeyEvent>>;

// The next held key to the window that has the keyboard now; the rest after
// it was acted on, as that may have closed the window (ESC on a box).
void HandOverNext(const std::shared_ptr<KeyQueue>& keys)
{
    if (keys->empty())
        return;
    std::unique_ptr<QKeyEvent> key = std::move(keys->front());
    keys->pop_front();
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target) {
        if (QWidget* focus = target->focusWidget())
            target = focus;
        QApplication::sendEvent(target, key.get());
    }
    if (!keys->empty())
        QTimer::singleShot(0, qApp, [keys] { HandOverNext(keys); });
}

} // namespace

HeldKeys::HeldKeys() : keys_(std::make_shared<KeyQueue>())
{
    // Installed after the key router, so it sees the keys first.
    qApp->installEventFilter(this);
}

HeldKeys::~HeldKeys() { Release(); }

void HeldKeys::Release()
{
    if (!holding_)
        return;
    holding_ = false;
    qApp->removeEventFilter(this);
    if (keys_->empty())
        return;
    // From the next event loop pass: the window that follows the work (a box
    // about to be shown) takes them.
    QTimer::singleShot(0, qApp, [keys = keys_] { HandOverNext(keys); });
}

bool HeldKeys::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Used up here, so it goes to no parent: held once.
        keys_->emplace_back(static_cast<QKeyEvent*>(event->clone()));
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

} // namespace quen
