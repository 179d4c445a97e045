// Writes a solid-colour Motion-JPEG AVI for the end-to-end tests:
//     quen-test-avi FILE.avi COLOUR [SECONDS]
#include "mjpeg_avi.h"

#include <QColor>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the JPEG writer is a plug-in
    if (argc < 3) {
        std::fprintf(stderr, "usage: quen-test-avi FILE.avi COLOUR [SECONDS]\n");
        return 2;
    }
    const QColor colour(QString::fromLatin1(argv[2]));
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 2;
    if (!colour.isValid() || seconds < 1)
        return 2;
    constexpr int kFramesPerSecond = 10;
    const std::vector<QColor> frames(static_cast<std::size_t>(seconds * kFramesPerSecond), colour);
    return quen::testing::WriteMjpegAvi(QString::fromLocal8Bit(argv[1]), frames, kFramesPerSecond) ? 0 : 1;
}
