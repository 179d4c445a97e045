// The two screens that keep one value per driver: the lap corrections of a
// championship ([pilots_corrections]) and the zones of one race
// ([race_{r}_zones]). Each row shows the driver number, his name from
// [pilots] and the value, both stored as typed. A driver added twice keeps
// one entry in the file (the later value) and shows a second row until the
// screen is opened again.
#pragma once

#include "gp/gp_outcome.h"
#include "gp/screens/list_editor.h"
#include "gp/screens/list_screen.h"

#include <filesystem>
#include <string>

namespace quen {

class GpDriverValuesScreen final : public ListScreen {
public:
    enum class Kind { Corrections, Zones };
    explicit GpDriverValuesScreen(Kind kind, QWidget* parent = nullptr);

    // The lap corrections of a championship.
    void OpenCorrections(const std::filesystem::path& gpFile, const std::string& gpName);
    // The zones of race r.
    void OpenZones(const std::string& race, const std::filesystem::path& gpFile, const std::string& gpName,
                   const std::string& raceName);
    void Reload();
    ListEditor& Editor() { return editor_; }

private:
    void Add();
    void Change();
    void Delete();
    gp::Outcome Put(const std::string& pilot, const std::string& value) const;

    Kind kind_;
    ListEditor editor_;
    std::filesystem::path file_;
    std::string race_;
};

} // namespace quen
