// A GP file of any bytes through the checks every operation opens it with,
// then the computations, the order checks and the timetable of every race in
// memory: no crash, no overflow, no hang (libFuzzer's -timeout catches one).
#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "gp/format/gp_check.h"
#include "gp/format/gp_values.h"
#include "gp/gp_qualifying.h"
#include "gp/gp_race_run.h"
#include "gp/gp_timetable.h"
#include "results/computation/results.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quen::Config().OpenInMemory();
    quen::Config().WriteAllDefaults();
    quen::Config().LoadParameters();
    quen::LoadColors();
    quen::LoadLanes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quen::IniStore gp;
    gp.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!quen::gp::GpFileProblem(gp).empty())
        return 0; // refused: no operation sees it

    quen::results::ResultTables tables;
    quen::results::ComputeQualifyingFrom(gp, tables);
    quen::results::SaveQualifyingInto(tables, gp);
    const auto lanes = quen::gp::TrackLanes::From(quen::Lanes());
    quen::gp::QualifyingOrderValid(gp, quen::Lanes());
    for (const auto& [race, name] : gp.SectionPairs("races")) {
        quen::results::ComputeRaceFrom(gp, race, tables);
        quen::results::SaveRaceInto(tables, race, gp);
        if (quen::gp::RaceOrderValid(gp, race, lanes)) {
            quen::IniStore copy = gp;
            quen::gp::WriteTimetable(copy, race, quen::gp::BuildTimetable(quen::gp::RaceDrivers(gp, race), lanes),
                                     lanes);
        }
    }
    quen::results::ComputeGpFrom(gp, tables);
    quen::results::SaveGpInto(tables, gp);
    quen::gp::NextListNumber(gp, "pilots");
    quen::gp::NextListNumber(gp, "races");
    return 0;
}
