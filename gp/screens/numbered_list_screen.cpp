/*
 * Shows one key-to-name section of a file as a two-column grid and edits it. Open stores the path
 * that every later step reads, then Reload fills the grid and ShowList shows it. Add and Rename
 * take a name from the shared editor and pass it to the section's callback. They touch the grid
 * only once TellOutcome returns true, so a refused change leaves the rows as they were.
 */
#include "gp/screens/numbered_list_screen.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

ListScreenLayout Layout()
{
    return {
        {{UpperText("word_number"), 224, 150}, {UpperText("word_name"), 380, 421}}, {224, 238, 577, 374}, {150, 400}};
}

} // namespace

NumberedListScreen::NumberedListScreen(NumberedSection section, const EditorLayout& editor, int fieldTop,
                                       QWidget* parent)
    : ListScreen(Layout(), parent), section_(std::move(section)),
      editor_(editor, {{fieldTop, UpperText("word_name"), FieldKind::Upper, "", 0}})
{}

void NumberedListScreen::Open(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    gpName_ = gpName;
    SetTitleA(gpName);
    Reload();
    ShowList();
}

void NumberedListScreen::Reload()
{
    IniStore gp;
    OpenGpTold(file_, gp); // what could be read is shown all the same
    ListGrid::Rows rows;
    for (const auto& [number, name] : gp.SectionPairs(section_.section))
        rows.push_back({number, name});
    Grid().Fill(rows);
    RefreshMessages();
}

void NumberedListScreen::Add()
{
    editor_.SetValue(0, LanguageText("word_name"));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    const gp::Outcome added = section_.add(file_, name);
    if (!TellOutcome(added))
        return;
    // The number the callback gave out goes into column 0, where Rename later reads it back as the
    // key.
    Grid().SetRow(Grid().AddRow(), {added.number, name});
}

void NumberedListScreen::Rename()
{
    const int row = Grid().Selected();
    const std::string number = Grid().Text(row, 0);
    IniStore gp;
    if (!OpenGpTold(file_, gp))
        return;
    // The preset comes from the file just opened, not from the grid's copy of the name.
    editor_.SetValue(0, gp.Read(section_.section, number));
    if (!editor_.Ask())
        return;
    const std::string name = editor_.Value(0);
    if (TellOutcome(section_.rename(file_, number, name)))
        Grid().SetText(row, 1, name);
}

} // namespace quen
