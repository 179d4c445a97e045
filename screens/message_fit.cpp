#include "screens/message_fit.h"

#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace quen {
namespace {

const QChar kEllipsis(0x2026);

QStringList BrokenLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(QChar('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The blank a line was broken at stays behind, out of sight.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// A part of the text that may lose its middle: [start, start + length);
// its last 'tail' characters (a path's file name) are the last to go.
struct Piece {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype tail = 0;
};

constexpr qsizetype kLongestNameKept = 40;

// The key hint that ends a message (" ! [ENTER]", " [Y/N]") is never cut.
qsizetype HintStart(const QString& text)
{
    static const QRegularExpression hint(QStringLiteral("\\s*(!\\s*)?\\[[^\\]\\n]*\\]\\s*$"));
    const QRegularExpressionMatch match = hint.match(text);
    return match.hasMatch() ? match.capturedStart() : text.size();
}

// File paths first (runs without blanks holding a '/'), longest first; then
// the lines before the hint, longest first (a server's long reply).
std::vector<Piece> Elidable(const QString& text)
{
    const qsizetype end = HintStart(text);
    auto longestFirst = [](const Piece& a, const Piece& b) { return a.length > b.length; };
    std::vector<Piece> paths;
    static const QRegularExpression run(QStringLiteral("[^\\s]+"));
    for (auto it = run.globalMatch(text.left(end)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString path = m.captured();
        if (path.contains(QChar('/'))) {
            const qsizetype name = path.size() - path.lastIndexOf(QChar('/')); // with its slash
            paths.push_back({m.capturedStart(), m.capturedLength(), std::min(name, kLongestNameKept)});
        }
    }
    std::stable_sort(paths.begin(), paths.end(), longestFirst);
    std::vector<Piece> lines;
    qsizetype start = 0;
    for (const QString& line : text.left(end).split(QChar('\n'))) {
        lines.push_back({start, line.size()});
        start += line.size() + 1;
    }
    std::stable_sort(lines.begin(), lines.end(), longestFirst);
    paths.insert(paths.end(), lines.begin(), lines.end());
    return paths;
}

// The piece keeping 'kept' of its characters, half from each end, and its
// tail whole while it can.
QString Elided(const QString& text, const Piece& piece, qsizetype kept)
{
    const qsizetype tail = std::min(kept, std::max(kept / 2, piece.tail));
    const qsizetype head = kept - tail;
    return text.left(piece.start + head) + kEllipsis + text.mid(piece.start + piece.length - tail);
}

} // namespace

FittedMessage FitMessage(const QString& text, const QFont& font, int width, int mostLines)
{
    QStringList lines = BrokenLines(text, font, width);
    if (lines.size() <= mostLines)
        return {text, lines};
    auto fits = [&](const QString& candidate) { return BrokenLines(candidate, font, width).size() <= mostLines; };

    // Pieces are cut one after another, each the least that makes the text fit.
    QString shown = text;
    constexpr qsizetype kHead = 4; // a path still shows where it starts
    for (bool cut = true; cut;) {
        cut = false;
        for (const Piece& piece : Elidable(shown)) {
            const qsizetype least = kHead + piece.tail;
            if (piece.length <= least + 1)
                continue;
            if (!fits(Elided(shown, piece, least))) {
                shown = Elided(shown, piece, least);
                cut = true;
                break; // the pieces are found again in the shorter text
            }
            qsizetype low = least, high = piece.length - 1; // low fits, the whole piece does not
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (fits(Elided(shown, piece, mid)))
                    low = mid;
                else
                    high = mid - 1;
            }
            shown = Elided(shown, piece, low);
            return {shown, BrokenLines(shown, font, width)};
        }
    }
    // Nothing left to shorten: the last lines hold the end of the message.
    lines = BrokenLines(shown, font, width);
    return {shown, lines.mid(lines.size() - mostLines)};
}

} // namespace quen
