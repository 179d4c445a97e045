// Saves what the X display shows as a PNG and prints the colour at each
// x,y given: quen-e2e-shot FILE.png [X,Y ...]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quen-e2e-shot FILE.png [X,Y ...]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    const QImage image = screen->grabWindow(0).toImage();
    if (!image.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    for (int i = 2; i < argc; ++i) {
        int x = 0, y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || !image.valid(x, y))
            return 2;
        std::printf("%s\n", image.pixelColor(x, y).name().toLatin1().constData());
    }
    return 0;
}
