// The small borderless windows over the pages (message box, text input,
// password windows, edit dialogs): centred, pointer hidden, keys seen by the
// window first, and the keyboard taken when shown.
#pragma once

#include "screens/key_router.h"

#include <QDialog>
#include <QPointer>

namespace quen {

// Results as the callers test them.
inline constexpr int kResultYes = 1;
inline constexpr int kResultNo = 2;

class SmallWindow : public QDialog, public KeyPreview {
public:
    SmallWindow(int width, int height, QWidget* parent = nullptr);

    bool PreviewKey(const KeyPress& key) final;

    // Shows the window modally without waiting for it: the caller's loop goes
    // on, the keys go to the window, and finished() tells its result.
    void OpenModal();

protected:
    // A key for this window. True uses it up. Enter and ESC never reach a
    // control: a window that does not use them drops them.
    virtual bool KeyDown(const KeyPress& key) = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> before_; // the window that had the keyboard
};

} // namespace quen
