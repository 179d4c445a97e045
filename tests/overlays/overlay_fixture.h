// A program folder of its own with "jpeg" and "avi" in it and the built-in
// configuration in memory, for the overlay window tests.
#pragma once

#include "foundation/lanes.h"
#include "foundation/startup.h"
#include "tests/support/test_configuration.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>

namespace quen::testing {

inline void UseFreshProgramFolder(QTemporaryDir& dir)
{
    QDir(dir.path()).mkpath("jpeg");
    QDir(dir.path()).mkpath("avi");
    Program().folder = dir.path().toStdString();
    OpenDefaultConfiguration();
    LoadColors();
    LoadLanes();
}

inline QString InFolder(const QTemporaryDir& dir, const QString& sub, const QString& name)
{
    return dir.path() + "/" + sub + "/" + name;
}

inline bool Near(QColor a, QColor b, int tolerance = 48)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QImage Grab(QWidget& window) { return window.grab().toImage(); }

// True when no pixel of the window is lighter than near-black.
inline bool AllBlack(QWidget& window)
{
    QImage shot = Grab(window);
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            if (!Near(shot.pixelColor(x, y), Qt::black, 8))
                return false;
    return true;
}

} // namespace quen::testing
