/*
 * Makes and restyles the widgets the windows are built from, and places and raises the windows
 * themselves. The fonts come from ScreenFont, so the widths that TextWidth measures are those of
 * the face the labels and edits are drawn in. FitStaticText takes its size from FittingPixelSize
 * and then settles the alignment itself, because the smallest size may still be too wide. The
 * family name, the mask styles and the platform test are worked out once and kept while the
 * program runs.
 */
#include "screens/screen_style.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QValidator>

#include <algorithm>
#include <map>

namespace quen {
namespace {

// Forces the letters of an edit to one case as they are typed or pasted.
class CaseValidator final : public QValidator {
public:
    CaseValidator(LetterCase letters, QObject* parent) : QValidator(parent), letters_(letters) {}
    State validate(QString& input, int&) const override
    {
        // The text is rewritten in place and then accepted, so no letter is refused for its case:
        // with Upper, "ab1" becomes "AB1".
        input = letters_ == LetterCase::Upper ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    LetterCase letters_;
};

class MaskStyle final : public QProxyStyle {
public:
    explicit MaskStyle(char mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // Only the password character is answered here; the other hints go to the base style, so
        // the edit otherwise looks as before.
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    char mask_;
};

} // namespace

QColor ColorOfValue(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // The low byte is red: 0x8000 gives (0, 128, 0) and 0xFF0000 gives (0, 0, 255). The top byte
    // is ignored.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

QString ScreenFontFamily()
{
    // Looked up on the first call only, so the application object must exist by then, and a font
    // added later does not change the answer.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Arial Narrow"))
                                      ? QStringLiteral("Arial Narrow")
                                      : QStringLiteral("Liberation Sans Narrow");
    return family;
}

QFont ScreenFont(int pixelSize)
{
    QFont font(ScreenFontFamily());
    font.setBold(true);
    // A size in pixels, not points, keeps the text in proportion to boxes that are also given in
    // pixels.
    font.setPixelSize(pixelSize);
    return font;
}

void PaintStaticText(QLabel* label, const QColor& background, const QColor& text)
{
    QPalette palette = label->palette();
    // The background shows only on a label that fills its own background, as those from
    // MakeStaticText do.
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
}

namespace {

int TextWidth(const QString& text, int pixelSize)
{
    const QFontMetrics metrics(ScreenFont(pixelSize));
    // The ink of a bold face may reach past the advance.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// Half the size, rounded up: 24 gives 12 and 25 gives 13.
int Smallest(int pixelSize) { return (pixelSize + 1) / 2; }

} // namespace

int FittingPixelSize(const QString& text, int pixelSize, int width)
{
    // Going down one pixel at a time makes the first size that fits the largest. For 24, the sizes
    // 24 to 13 are measured and 12 is returned unmeasured, so a caller must check for itself
    // whether that one fits.
    for (int size = pixelSize; size > Smallest(pixelSize); --size)
        if (TextWidth(text, size) <= width)
            return size;
    return Smallest(pixelSize);
}

void FitStaticText(QLabel* label, int pixelSize, Qt::Alignment alignment)
{
    const QString text = label->text();
    // A fitted text keeps a little clear of the cell's edges.
    constexpr int kClearance = 2;
    // The clearance counts on both sides: a frameless label 100 px wide with margin 0 leaves 96 px
    // for the text.
    const int width = label->contentsRect().width() - 2 * (label->margin() + kClearance);
    const int size = text.isEmpty() ? pixelSize : FittingPixelSize(text, pixelSize, width);
    if (label->font().pixelSize() != size)
        label->setFont(ScreenFont(size));
    Qt::Alignment shown = alignment;
    // True only when even the smallest size is too wide. The vertical part of the alignment is
    // kept and the horizontal part becomes left.
    if (!text.isEmpty() && TextWidth(text, size) > width)
        shown = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    if (label->alignment() != shown)
        label->setAlignment(shown);
}

QLabel* MakeStaticText(QWidget* parent, const QRect& box, const QColor& background, const QColor& text, int pixelSize,
                       const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(box);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A box of up to 40 px holds one line and does not wrap, so a 33 px row stays a single line.
    label->setWordWrap(box.height() > 40);
    // Without this a caption that looks like markup would be drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ScreenFont(pixelSize));
    label->setMargin(0);
    PaintStaticText(label, background, text);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QRect& box, int pixelSize, LetterCase letters)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(box);
    edit->setFrame(false);
    edit->setFont(ScreenFont(pixelSize));
    // The edit is the validator's parent and deletes it.
    if (letters != LetterCase::AsTyped)
        edit->setValidator(new CaseValidator(letters, edit));
    return edit;
}

void MaskAsPassword(QLineEdit* edit, char mask)
{
    // One style per mask, shared by every edit that uses it (a style is not owned by its widget).
    static std::map<char, MaskStyle*> styles;
    // A mask not seen before gets a null entry, and the reference lets the new style be stored
    // straight into it.
    MaskStyle*& style = styles[mask];
    if (!style)
        style = new MaskStyle(mask);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

void BringToFront(QWidget* window)
{
    // The offscreen platform does not support raising a window, so there it is only activated.
    static const bool canRaise = QGuiApplication::platformName() != QStringLiteral("offscreen");
    if (canRaise)
        window->raise();
    window->activateWindow();
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Each half is truncated on its own: on a 1366 px screen starting at 0, a 401 px window goes
    // to 683 - 200 = 483. The window must have its final size before this call.
    window->move(area.left() + area.width() / 2 - window->width() / 2,
                 area.top() + area.height() / 2 - window->height() / 2);
}

} // namespace quen
