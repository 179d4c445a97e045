#include "screens/voices_page.h"

#include "announce/voice_catalog.h"
#include "foundation/configuration.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"
#include "screens/string_grid.h"

#include <QTableWidget>

namespace quen {

VoicesPage::VoicesPage(VoiceCatalog& catalog, QWidget* parent) : FramePage(parent), catalog_(catalog)
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_voices"));
    SetMessages("[ESC] " + LanguageText("word_close") + "  [ENTER] " + LanguageText("word_select"));
    MakeStaticText(this, {207, 161, 602, 33}, colors::kSteelBlue, colors::kWhite, 24, QStringLiteral("VOICE"));

    grid_ = MakeStringGrid(this, {207, 200, 602, 369}, 1, 550);
}

void VoicesPage::Fill()
{
    const std::string selected = Trim(UpperCase(GetParameter("voice_selected")));
    const std::vector<std::string> voices = catalog_.VoiceDescriptions();
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(voices.size()));
    int chosen = -1;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const std::string shown = Trim(UpperCase(voices[i]));
        grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ToQt(shown)));
        if (!selected.empty() && shown == selected)
            chosen = static_cast<int>(i);
    }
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
    if (row < 0 || row >= grid_->rowCount() || !grid_->item(row, 0))
        return;
    SetParameter("voice_selected", FromQt(grid_->item(row, 0)->text()));
    catalog_.SelectVoice(row);
    hide();
}

} // namespace quen
