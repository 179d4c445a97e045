// The look every window shares: the narrow bold face, the fixed colours and
// the static texts and one-line edits the pages are built from.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QWidget;

namespace quen {

namespace colors {
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kAmber{244, 201, 0};
inline const QColor kSteelBlue{58, 110, 165};
inline const QColor kYellow{255, 255, 0};
inline const QColor kSilver{192, 192, 192};
inline const QColor kGray{128, 128, 128};
inline const QColor kWorkspace{171, 171, 171}; // the desktop's application-workspace grey
} // namespace colors

// Colour values of the colour table and the screens: 0x00BBGGRR.
inline constexpr std::int32_t kColorRed = 255;
inline constexpr std::int32_t kColorGreen = 0x8000;
inline constexpr std::int32_t kColorYellow = 0xFFFF;
inline constexpr std::int32_t kColorBlue = 0xFF0000;
QColor ColorOfValue(std::int32_t value);

// "Arial Narrow" when the system or the session has it, else the metric twin
// shipped with Debian.
QString ScreenFontFamily();
QFont ScreenFont(int pixelSize);

// A centred static text (horizontally centred, from the top, wrapped).
QLabel* MakeStaticText(QWidget* parent, const QRect& box, const QColor& background, const QColor& text, int pixelSize,
                       const QString& caption);
void PaintStaticText(QLabel* label, const QColor& background, const QColor& text);

// How a one-line text wider than its box is shown: in a smaller size of the
// same face, the largest that fits, down to half the size; a text that does
// not fit even then is cut on the right only, its start in sight. Never cut
// on both sides, as a centred text would be.
int FittingPixelSize(const QString& text, int pixelSize, int width);
// Applies it to a one-line static text: its font and, with the alignment
// wanted when the text fits, its alignment.
void FitStaticText(QLabel* label, int pixelSize, Qt::Alignment alignment);

// A one-line edit without border in the screens' face.
enum class LetterCase { AsTyped, Upper, Lower };
QLineEdit* MakeEdit(QWidget* parent, const QRect& box, int pixelSize, LetterCase letters = LetterCase::AsTyped);
// Shows every typed character as the mask ("?" on the password windows).
void MaskAsPassword(QLineEdit* edit, char mask = '?');

// Raises the window and gives it the keyboard (there may be no window
// manager to do it).
void BringToFront(QWidget* window);

// left = screen width / 2 - window width / 2, top likewise, both truncated.
void CentreOnScreen(QWidget* window);

} // namespace quen
