// The page that lists the installed voices and makes the chosen one current.
#pragma once

#include "screens/frame_page.h"

#include <string>
#include <vector>

class QTableWidget;

namespace quen {

class VoiceCatalog;

class VoicesPage final : public FramePage {
public:
    explicit VoicesPage(VoiceCatalog& catalog, QWidget* parent = nullptr);
    // One row per voice; the row of voice_selected (the last match) selected.
    void Fill();
    // Letters typed on the list jump to the first voice whose description
    // starts with them; letters typed in quick succession add up.
    QTableWidget* Grid() const { return grid_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Choose(int row);
    VoiceCatalog& catalog_;
    QTableWidget* grid_;
    // voice_selected's text for each row.
    std::vector<std::string> selections_;
};

} // namespace quen
