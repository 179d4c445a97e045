// The page that lists the installed voices and makes the chosen one current.
#pragma once

#include "screens/frame_page.h"

class QTableWidget;

namespace quen {

class VoiceCatalog;

class VoicesPage final : public FramePage {
public:
    explicit VoicesPage(VoiceCatalog& catalog, QWidget* parent = nullptr);
    // One row per voice; the row of voice_selected (the last match) selected.
    void Fill();
    QTableWidget* Grid() const { return grid_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Choose(int row);
    VoiceCatalog& catalog_;
    QTableWidget* grid_;
};

} // namespace quen
