#include "screens/page_scale.h"

#include "screens/frame_page.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

// The toolkit scales every window of a screen by one factor (as for a
// high-resolution display); its public switch for that is read only when the
// application object is made, before the display mode has been tried. This
// sets the same factor once the screen's size is known.
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace quen {
namespace {

QPoint& Origin()
{
    static QPoint origin;
    return origin;
}

// Black behind the page, never in front of it: it is shown before any page,
// never raised and never takes the keyboard.
QWidget* MakeBackdrop(const QRect& area)
{
    auto* backdrop = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                                              Qt::WindowDoesNotAcceptFocus);
    backdrop->setObjectName(QStringLiteral("page backdrop"));
    backdrop->setAttribute(Qt::WA_ShowWithoutActivating);
    backdrop->setFocusPolicy(Qt::NoFocus);
    backdrop->setCursor(Qt::BlankCursor);
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, Qt::black);
    backdrop->setPalette(palette);
    backdrop->setGeometry(area);
    backdrop->show();
    return backdrop;
}

} // namespace

PageFit FitPageToScreen(QSize screenPixels)
{
    PageFit fit;
    if (screenPixels.width() <= 0 || screenPixels.height() <= 0) {
        fit.page = QRect(0, 0, FramePage::kWidth, FramePage::kHeight);
        return fit;
    }
    fit.factor = std::min(static_cast<double>(screenPixels.width()) / FramePage::kWidth,
                          static_cast<double>(screenPixels.height()) / FramePage::kHeight);
    const int width = static_cast<int>(std::lround(FramePage::kWidth * fit.factor));
    const int height = static_cast<int>(std::lround(FramePage::kHeight * fit.factor));
    fit.page = QRect((screenPixels.width() - width) / 2, (screenPixels.height() - height) / 2, width, height);
    return fit;
}

void ScalePagesToScreen(QSize screenPixels)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const PageFit fit = FitPageToScreen(screenPixels);
    // The factor replaces whatever the desktop asks for: the page must fill
    // the screen, neither more nor less.
    if (fit.factor != 1.0)
        QHighDpiScaling::setScreenFactor(screen, fit.factor);
    if (fit.page.size() == screenPixels)
        return; // no bars
    auto toPage = [&](int pixels) { return static_cast<int>(std::lround(pixels / fit.factor)); };
    Origin() = QPoint(toPage(fit.page.left()), toPage(fit.page.top()));
    static QWidget* backdrop = nullptr;
    if (!backdrop)
        backdrop = MakeBackdrop(QRect(0, 0, toPage(screenPixels.width()) + 1, toPage(screenPixels.height()) + 1));
}

QPoint PageOrigin() { return Origin(); }

} // namespace quen
