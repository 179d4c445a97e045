// Writes a small Motion-JPEG AVI file for the video tests, so that no media
// file has to be kept in the repository or fetched.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace quen::testing {

// One solid-colour frame per entry, at the given frame rate; with a sound
// track of silence (8 kHz, 8-bit mono PCM) when asked.
bool WriteMjpegAvi(const QString& file, const std::vector<QColor>& frames, int framesPerSecond, bool withSound = false,
                   int width = 64, int height = 48);

} // namespace quen::testing
