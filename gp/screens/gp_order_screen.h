// The order screens of a championship: the qualifying order and the order of
// one race (position, driver, his name from [pilots], lane or starting slot,
// the lane drawn with its colour sample). Insert adds an entry, Delete
// removes one (the rest numbered again), Enter changes the lane, F6 prints
// the order; every change is refused with the deny message once that
// qualifying or race has started. The qualifying screen adds F2 (sequence)
// and F3 (draw); the race screen adds its slot tools with AddKeys.
#pragma once

#include "gp/gp_order.h"
#include "gp/screens/list_editor.h"
#include "gp/screens/list_screen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class GpOrderScreen final : public ListScreen {
public:
    // showListing shows printer.txt on the printer page.
    GpOrderScreen(gp::OrderId order, std::function<void()> showListing, QWidget* parent = nullptr);

    // Title line B is word_order + " " + what (word_qualifying or word_race);
    // a race order screen is told which race it shows.
    void Open(const std::filesystem::path& gpFile, const std::string& titleA, const std::string& what,
              const std::string& race = {});
    void Reload();
    // Screen-specific keys and help lines, after the common ones.
    void AddKeys(std::vector<ListKey> keys, const std::vector<HelpLine>& help);
    // Runs an order tool, tells its refusal or failure, reloads.
    void RunTool(const std::function<gp::Outcome()>& tool);

    ListEditor& Editor() { return editor_; }
    const std::filesystem::path& File() const { return file_; }
    const gp::OrderId& Order() const { return order_; }

private:
    void Add();
    void Remove();
    void ChangeLane();
    void Print();

    gp::OrderId order_;
    std::function<void()> showListing_;
    ListEditor editor_;
    std::filesystem::path file_;
    std::vector<ListKey> keys_;
    std::vector<HelpLine> help_;
};

} // namespace quen
