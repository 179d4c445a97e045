/*
 * Lists the voices in a one-column grid and stores the one picked with Enter. Fill must run before
 * the page is used: it builds the rows and selections_ in the catalog's order, so that one row
 * number serves the grid, the stored text and the catalog alike. Choose relies on that match when
 * it saves the parameter and switches the voice.
 */
#include "screens/voices_page.h"

#include "announce/voice_catalog.h"
#include "foundation/configuration.h"
#include "foundation/text_codec.h"
#include "screens/screen_style.h"
#include "screens/string_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

namespace quen {
namespace {

// The voice list's own search: from the top, not from the current row, so
// the same letters always reach the same voice.
class VoiceGrid final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    // Qt calls this with each typed text. Letters join typed_ until a pause exceeds the keyboard
    // input interval.
    void keyboardSearch(const QString& text) override
    {
        if (text.isEmpty())
            return;
        // The timer is invalid before the first letter, which therefore starts a new search too.
        if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval())
            typed_.clear();
        sinceLastKey_.start();
        typed_ += text;
        int row = FirstStartingWith(typed_);
        // With ANNA and BRIAN listed, a quick A then B gives "AB", which matches nothing, so the
        // search restarts with "B" and finds BRIAN.
        if (row < 0 && typed_ != text) { // no voice goes on like that: start again from this letter
            typed_ = text;
            row = FirstStartingWith(typed_);
        }
        if (row < 0)
            return;
        // Enter acts on the current row, so it has to move along with the highlight.
        setCurrentCell(row, 0);
        selectRow(row);
    }

private:
    int FirstStartingWith(const QString& prefix) const
    {
        for (int row = 0; row < rowCount(); ++row) {
            const QTableWidgetItem* cell = item(row, 0);
            if (cell && cell->text().startsWith(prefix, Qt::CaseInsensitive))
                return row;
        }
        return -1;
    }

    QString typed_;
    QElapsedTimer sinceLastKey_;
};

} // namespace

VoicesPage::VoicesPage(VoiceCatalog& catalog, QWidget* parent) : FramePage(parent), catalog_(catalog)
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_voices"));
    SetMessages("[ESC] " + LanguageText("word_close") + "  [ENTER] " + LanguageText("word_select"));
    MakeStaticText(this, {207, 161, 602, 33}, colors::kSteelBlue, colors::kWhite, 24, QStringLiteral("VOICE"));

    grid_ = new VoiceGrid(this);
    ShapeStringGrid(grid_, {207, 200, 602, 369}, 1, 550);
}

void VoicesPage::Fill()
{
    // Only this side is trimmed and capitalized; the catalog's selection texts are compared as
    // they come.
    const std::string selected = Trim(UpperCase(GetParameter("voice_selected")));
    const std::vector<VoiceDescription> voices = catalog_.VoiceDescriptions();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(voices.size()));
    // Rebuilt in step with the rows, as Choose uses the row number as index here.
    selections_.clear();
    int chosen = -1;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // Shown in full Unicode: a description may have letters the stored
        // text cannot hold.
        const QString shown = QString::fromStdString(voices[i].shownUtf8).trimmed().toUpper();
        grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(shown));
        selections_.push_back(voices[i].selection);
        if (!selected.empty() && voices[i].selection == selected)
            chosen = static_cast<int>(i);
    }
    // Drops what a previous Fill left. Without a match the current row stays -1, and Enter then
    // does nothing.
    grid_->clearSelection();
    grid_->setCurrentCell(-1, -1);
    if (chosen >= 0) {
        grid_->setCurrentCell(chosen, 0);
        grid_->selectRow(chosen);
    }
    grid_->setFocus();
}

bool VoicesPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    if (key.key == key::Enter) {
        Choose(grid_->currentRow());
        return true;
    }
    return false;
}

void VoicesPage::Choose(int row)
{
    // Covers an empty list and no current row; the page stays open.
    if (row < 0 || row >= static_cast<int>(selections_.size()))
        return;
    SetParameter("voice_selected", selections_[static_cast<std::size_t>(row)]);
    catalog_.SelectVoice(row);
    hide();
}

} // namespace quen
