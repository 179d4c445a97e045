// Keys reach our windows once, at the window, before the focused control:
// the window sees the key as a 16-bit key code with its modifier byte and
// says whether it used it up. Bare modifier presses are not keys; Alt
// combinations are always used up so they never type into an edit.
#pragma once

#include "foundation/keys.h"

#include <QObject>

class QApplication;
class QKeyEvent;

namespace quen {

// Our windows (pages and dialogs) implement this.
class KeyPreview {
public:
    virtual ~KeyPreview() = default;
    // True: the key is used up and goes no further.
    virtual bool PreviewKey(const KeyPress& key) = 0;
};

// The key code of a Qt key event (0 for a key the program has no code for).
KeyPress TranslateKey(const QKeyEvent& event);
bool IsBareModifier(int qtKey);

// Installs the router on the application once; safe to call again.
void InstallKeyRouter(QApplication& app);

} // namespace quen
