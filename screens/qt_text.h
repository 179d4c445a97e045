// Texts cross between the logic (Windows-1252 bytes) and Qt (Unicode) here.
#pragma once

#include "foundation/text_codec.h"

#include <QString>
#include <string>
#include <string_view>

namespace quen {

inline QString ToQt(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }
// A built-in UTF-8 literal as the logic's text.
inline std::string Literal(std::string_view utf8) { return Utf8ToCp1252(utf8); }

} // namespace quen
