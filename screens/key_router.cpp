/*
 * Gives the window a key is typed in the first say over it, before the control that has the focus.
 * A filter on the whole application translates each key press and offers it to the window's
 * KeyPreview. If the window does not use the key, the filter sends the original Qt event on to the
 * control itself, then reports it as handled so that Qt does not deliver it again. Windows without
 * a KeyPreview keep Qt's normal delivery.
 */
#include "screens/key_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quen {
namespace {

class KeyRouter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event being forwarded passes through this filter again, once for the control and
        // once for each parent it climbs to; it must go straight through there.
        if (event->type() != QEvent::KeyPress || event == forwarding_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (IsBareModifier(keyEvent->key()))
            return false;
        auto* preview = dynamic_cast<KeyPreview*>(widget->window());
        if (!preview)
            return false;

        const KeyPress key = TranslateKey(*keyEvent);
        // The window is asked first even for Alt combinations, but these never reach the control,
        // whatever the window answers.
        const bool used = preview->PreviewKey(key) || (key.shift & shift::Alt) != 0;
        if (!used) {
            // Deliver it ourselves, parents included, so that a key the control
            // ignores does not come back here as a second key.
            QEvent* outer = forwarding_;
            // Handling a key can run a nested event loop, such as a dialog's, where further keys
            // are forwarded. Putting the outer event back afterwards keeps it recognised while it
            // still climbs to its parents.
            forwarding_ = event;
            QApplication::sendEvent(widget, event);
            forwarding_ = outer;
        }
        event->accept();
        return true;
    }

private:
    QEvent* forwarding_ = nullptr;
};

} // namespace

// Without this check a modifier pressed alone would reach the window as key 0, since TranslateKey
// has no code for it.
bool IsBareModifier(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown: return true;
    default: return false;
    }
}

// A key without a mapping comes out as 0, with its modifiers still set. Letters have one code in
// either case, so only the Shift bit tells "a" from "A".
KeyPress TranslateKey(const QKeyEvent& event)
{
    KeyPress press;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier)
        press.shift |= shift::Shift;
    if (mods & Qt::AltModifier)
        press.shift |= shift::Alt;
    if (mods & Qt::ControlModifier)
        press.shift |= shift::Ctrl;
    // Qt uses the same key code for both digit rows and tells them apart by this modifier: 7
    // becomes 0x37 on the main keyboard and 0x67 on the keypad.
    const bool keypad = mods & Qt::KeypadModifier;
    const int k = event.key();

    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
        press.key = static_cast<std::uint16_t>(key::F1 + (k - Qt::Key_F1));
    } else if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        press.key = static_cast<std::uint16_t>(k);
    } else if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        press.key = static_cast<std::uint16_t>(keypad ? 0x60 + (k - Qt::Key_0) : k);
    } else {
        switch (k) {
        case Qt::Key_Escape: press.key = key::Escape; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: press.key = key::Enter; break;
        case Qt::Key_Tab: press.key = key::Tab; break;
        case Qt::Key_Backtab: // Shift+Tab, whether or not the modifier came with it
            press.key = key::Tab;
            press.shift |= shift::Shift;
            break;
        case Qt::Key_Backspace: press.key = key::Back; break;
        case Qt::Key_Space: press.key = key::Space; break;
        case Qt::Key_PageUp: press.key = key::PageUp; break;
        case Qt::Key_PageDown: press.key = key::PageDown; break;
        case Qt::Key_End: press.key = key::End; break;
        case Qt::Key_Home: press.key = key::Home; break;
        case Qt::Key_Left: press.key = key::Left; break;
        case Qt::Key_Up: press.key = key::Up; break;
        case Qt::Key_Right: press.key = key::Right; break;
        case Qt::Key_Down: press.key = key::Down; break;
        case Qt::Key_Insert: press.key = key::Insert; break;
        case Qt::Key_Delete: press.key = key::Delete; break;
        case Qt::Key_Plus: press.key = keypad ? key::NumPlus : key::Plus; break;
        case Qt::Key_Equal: press.key = key::Plus; break; // the main keyboard's "=/+" key
        case Qt::Key_Minus: press.key = keypad ? key::NumMinus : key::Minus; break;
        case Qt::Key_Underscore: press.key = key::Minus; break;
        // Only the keypad's asterisk has a code; the main keyboard's counts as unmapped.
        case Qt::Key_Asterisk: press.key = keypad ? 106 : 0; break;
        case Qt::Key_Slash: press.key = keypad ? 111 : 191; break;
        case Qt::Key_Comma: press.key = 188; break;
        case Qt::Key_Period: press.key = keypad ? 110 : 190; break;
        default: press.key = 0; break;
        }
    }
    return press;
}

void InstallKeyRouter(QApplication& app)
{
    static KeyRouter* router = nullptr;
    // A second router would not know the first one's forwarded event, and the window would be
    // offered an unused key twice.
    if (router)
        return;
    router = new KeyRouter(&app);
    app.installEventFilter(router);
}

} // namespace quen
