// The lines a message takes in the message box. A long message makes the box
// taller, up to a bound; past it, the middle of its longest file path (or of
// its longest line, such as a server's long reply) gives way to an ellipsis,
// so that the reason at its end and the key hint are always in sight.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace quen {

struct FittedMessage {
    QString text;      // the message as shown, with its ellipses
    QStringList lines; // the text broken into the lines drawn
};

// The text broken to fit width (between words, or inside a word longer than
// the width) in at most mostLines lines. A line break in text ("\n") starts
// a new line.
FittedMessage FitMessage(const QString& text, const QFont& font, int width, int mostLines);

} // namespace quen
