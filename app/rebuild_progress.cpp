/*
 * Makes a frameless label at the first call with a positive total, then rewrites its count at each
 * such call and lets Qt handle pending events so that it repaints.
 */
#include "app/rebuild_progress.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QApplication>
#include <QLabel>

namespace quen {

// Defaulted here, where QLabel is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
RebuildProgress::RebuildProgress() = default;
RebuildProgress::~RebuildProgress() = default;

void RebuildProgress::Show(int done, int total)
{
    if (total <= 0)
        return;
    if (!window_) {
        window_ = std::make_unique<QLabel>();
        window_->setObjectName(QStringLiteral("clubRebuild"));
        window_->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window_->setAlignment(Qt::AlignCenter);
        window_->setWordWrap(true);
        window_->setFont(ScreenFont(24));
        window_->resize(620, 140);
        PaintStaticText(window_.get(), colors::kSteelBlue, colors::kWhite);
        CentreOnScreen(window_.get());
        window_->show();
    }
    window_->setText(ToQt(UpperCase(LanguageText("frase_club_rebuilding")) + "\n" + std::to_string(done) + " / " +
                          std::to_string(total)));
    // This dispatches other pending events too, so their handlers can run inside Show.
    QApplication::processEvents();
}

} // namespace quen
