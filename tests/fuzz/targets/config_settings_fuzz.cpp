// A config.ini of any bytes through start-up's default writing and into the
// lanes table, the console ids and every session setting a mode reads: no
// crash, no overflow, and each time setting inside the console's range.
#include "foundation/builtin_tables.h"
#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "rental/usage_prune.h"
#include "sessions/session_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quen::Configuration& config = quen::Config();
    config.OpenInMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    config.WriteAllDefaults();
    config.LoadParameters();
    quen::LoadColors();
    quen::LoadLanes();
    for (int lane = 0; lane <= 9; ++lane) {
        quen::LaneNext(lane);
        quen::LaneSensor(lane);
        quen::LaneRelay(lane);
        quen::LaneColorName(lane);
    }
    quen::FirstActiveLane();
    quen::LaneBeforeFirst();
    for (const auto& p : quen::BuiltinParameters()) {
        const std::string value = quen::GetParameter(p.key);
        for (auto t : {quen::SecondsSetting(value), quen::MillisecondsSetting(value)})
            if (t > quen::kMostSettingTime || t < -quen::kMostSettingTime)
                std::abort();
        quen::IntSetting(value);
        const double f = quen::FractionSetting(value);
        if (!(f >= -quen::kMostFraction && f <= quen::kMostFraction))
            std::abort();
        try {
            quen::HexToInt(value);
        } catch (const quen::ConversionError&) {
        }
    }
    quen::PreserveDays(quen::GetParameter("usage_preserve_days"));
    return 0;
}
