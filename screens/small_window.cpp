#include "screens/small_window.h"

#include "screens/screen_style.h"

#include <QApplication>
#include <QPalette>

namespace quen {
namespace {

// The window the last box to close gave the keyboard back to.
QPointer<QWidget>& GivenBack()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

SmallWindow::SmallWindow(int width, int height, QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(width, height);
    setCursor(Qt::BlankCursor);
    setFont(ScreenFont(24));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::kWorkspace);
    setPalette(palette);
    CentreOnScreen(this);
}

bool SmallWindow::PreviewKey(const KeyPress& key)
{
    const bool used = KeyDown(key);
    // The dialog's own Enter (default button) and ESC handling stays out of it.
    return used || key.key == key::Enter || key.key == key::Escape;
}

void SmallWindow::OpenModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
}

void SmallWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* active = QApplication::activeWindow();
    // A box opened just as another closed (a value asked after its password)
    // may find no window active yet, or the closed box still: activation is
    // asynchronous. The keyboard goes back where that box gave it.
    if ((!active || !active->isVisible()) && GivenBack() && GivenBack()->isVisible())
        active = GivenBack();
    if (active != this)
        before_ = active;
    BringToFront(this);
}

void SmallWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (before_ && before_->isVisible()) {
        BringToFront(before_);
        GivenBack() = before_;
    }
    before_ = nullptr;
}

} // namespace quen
