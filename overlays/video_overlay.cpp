#include "overlays/video_overlay.h"

#include "foundation/loadable_module.h"
#include "foundation/message_texts.h"
#include "overlays/overlay_file.h"
#include "overlays/picture_box.h"
#include "overlays/player/video_playback.h"
#include "screens/qt_text.h"

#include <QFont>
#include <QPainter>

namespace quen {
namespace {

ModuleTable<VideoPlayerFunctions>& PlayerModule()
{
    static ModuleTable<VideoPlayerFunctions> module("quen_video_player", "quen_video_player_functions");
    return module;
}

// What the content area shows instead of the video: the words and why, in
// white on black, so the operator sees it where the video would be without a
// box stopping the session (the loader has logged it).
QImage NotLoadedPicture(const std::string& reason)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                     ToQt(MessageText("frase_video_not_shown") + "\n\n" + reason));
    return picture;
}

} // namespace

ModuleCheck VideoPlayerModule() { return PlayerModule().Check("quen_video_player"); }

VideoOverlay::VideoOverlay(OverlayPane which) : MediaOverlay(which)
{
    // Long enough for a pause to have settled in the player, after which
    // letting go of the file takes a few milliseconds only.
    release_.setSingleShot(true);
    release_.setInterval(1000);
    connect(&release_, &QTimer::timeout, this, &VideoOverlay::Release);
}

VideoOverlay::~VideoOverlay()
{
    // The player goes first, while this window can still take its last notices.
    release_.stop();
    playback_.reset();
}

VideoPlayback* VideoOverlay::Player()
{
    if (!playback_) {
        const VideoPlayerFunctions* player = PlayerModule().Get();
        if (!player)
            return nullptr;
        VideoPlayback::Notices notices;
        notices.frame = [this](const QImage& picture) {
            // Frames still in flight after a pause must not light up a hidden window.
            if (isVisible())
                Surface().SetPicture(picture);
        };
        notices.failed = [this] { Surface().Clear(); };
        playback_.reset(player->make(std::move(notices)));
    }
    return playback_.get();
}

void VideoOverlay::Load(OverlayMode mode)
{
    release_.stop();
    Surface().Clear();
    QString file = ExistingOverlayFile(Which(), mode);
    if (file.isEmpty()) {
        Release();
        return;
    }
    if (VideoPlayback* player = Player())
        player->Play(file);
    else
        Surface().SetPicture(NotLoadedPicture(PlayerModule().Reason()));
}

void VideoOverlay::Release()
{
    if (playback_)
        playback_->Release();
}

void VideoOverlay::hideEvent(QHideEvent* event)
{
    if (playback_ && !playback_->File().isEmpty()) {
        playback_->Pause();
        release_.start();
    }
    Surface().Clear();
    MediaOverlay::hideEvent(event);
}

} // namespace quen
