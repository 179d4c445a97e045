/*
 * Draws the heading and the key and caption rows of an option box as static texts on the given
 * page; it handles no keys itself.
 */
#include "gp/screens/gp_option_box.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

namespace quen {

void BuildKeyedOptionBox(QWidget* page, int headTop, const std::vector<KeyedOption>& options)
{
    MakeStaticText(page, {350, headTop, 323, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_options"))));
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The i + 1 leaves the first step to the heading: with headTop 304 the rows start at 343,
        // 382 and 421.
        const int top = headTop + 39 * static_cast<int>(i + 1);
        MakeStaticText(page, {350, top, 60, 33}, colors::kYellow, colors::kBlack, 24, ToQt(options[i].key));
        MakeStaticText(page, {416, top, 257, 33}, colors::kSilver, colors::kWhite, 24,
                       ToQt(UpperCase(options[i].caption)));
    }
}

} // namespace quen
