// The qualifying menu of a championship: F2 the order screen, F3 runs the
// qualifying (each run through the qualifying engine: the runs not yet held,
// then the byes owed; leaving a run stops there and the next F3 resumes),
// F5 the results page, F6 prints the results, F10 cancels the qualifying
// with its order.
#pragma once

#include "gp/gp_qualifying.h"
#include "gp/screens/gp_run_menu.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class GpOrderScreen;
class QualifyingResultsPage;

struct QualifyingMenuServices {
    std::function<bool()> consolePing;
    // Holds one run in the qualifying engine; true when it ended normally.
    std::function<bool(const std::filesystem::path& gpFile, const std::string& gpName, const gp::QualifyingRun&)>
        holdRun;
    std::function<void()> showListing;
};

class GpQualifyingMenu final : public GpRunMenu {
public:
    GpQualifyingMenu(GpOrderScreen& order, QualifyingResultsPage& results, QualifyingMenuServices services,
                     QWidget* parent = nullptr);

    void Open(const std::filesystem::path& gpFile, const std::string& gpName);

    void RunQualifying();
    void ShowResults();
    void PrintResults();
    void Cancel();

private:
    void OpenResultsPage();

    GpOrderScreen& order_;
    QualifyingResultsPage& results_;
    QualifyingMenuServices services_;
    std::filesystem::path file_;
    std::string name_;
};

} // namespace quen
