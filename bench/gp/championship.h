// Generated championships for the GP benchmarks: D drivers on eight lanes,
// every driver qualified, R races of all D drivers with every session held,
// and a last race ordered but not yet prepared when asked for. The file is
// written through the store, as the program writes it.
#pragma once

#include "foundation/ini_store.h"
#include "gp/format/gp_names.h"
#include "gp/gp_race_run.h"
#include "gp/gp_timetable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen::bench {

// Drivers and races are numbered from 1 up to these counts. An unprepared last race still gets its
// title, order and slots, but no timetable, results or zones.
struct ChampionshipSize {
    int races = 2;
    int drivers = 78;
    bool lastRaceUnprepared = false; // race R has its order only
};

struct Championship {
    IniStore store;
    std::int64_t laneRecords = 0; // lane records of the held sessions
};

// One lane layout for both building and writing the timetables, so the two agree.
inline gp::TrackLanes EightLanes() { return gp::TrackLanes::Ring({1, 2, 3, 4, 5, 6, 7, 8}); }

// Draws no random numbers: the values written here follow from the driver, race, session and lane
// numbers, so runs of the same size can be compared.
inline Championship GenerateChampionship(const ChampionshipSize& size)
{
    Championship c;
    IniStore& gp = c.store;
    const gp::TrackLanes lanes = EightLanes();
    auto text = [](auto n) { return std::to_string(n); };

    gp.Write("config", "name", "CUP " + text(size.races) + "X" + text(size.drivers));
    gp.Write("config", "date", "15/03/2024");
    gp.Write("config", "time_qualifying_session", "60");
    gp.Write("config", "time_race_session", "180");
    gp.Write("config", "time_interval", "120");
    gp.Write("config", "time_lap", "1500");
    for (int d = 1; d <= size.drivers; ++d)
        gp.Write("pilots", text(d), "DRIVER " + text(d));
    // Gives a correction to every seventh driver only: 1, 8, 15 and so on.
    for (int d = 1; d <= size.drivers; d += 7)
        gp.Write("pilots_corrections", text(d), "-2");

    gp.Write("config", "qualifying_session_count", text(size.drivers));
    // One past the last run, since all of them are held: 78 drivers give 79.
    gp.Write("config", "qualifying_session_run", text(size.drivers + 1));
    for (int d = 1; d <= size.drivers; ++d) {
        gp.Write("qualifying_order", text(d), text(d));
        gp.Write("qualifying_slots", text(d), "4");
    }
    for (int d = 1; d <= size.drivers; ++d) {
        const std::string section = "qualifying_" + text(d);
        gp.Write(section, "run", "1");
        gp.Write(section, "slot_number", "4");
        gp.Write(section, "pilot_number", text(d));
        gp.Write(section, "pilot_name", "DRIVER " + text(d));
        gp.Write(section, "laps", text(8 + d % 3));
        gp.Write(section, "penaltys", text(d % 2));
        // Spreads the best times over 51000 to 57999 without following the driver order: driver 1
        // gets 51389, driver 19 gets 51391.
        gp.Write(section, "best", text(51000 + (d * 389) % 7000));
        gp.Write(section, "zone", text(d % 9));
        for (const char* key : {"ask_by", "time_by", "run_by"})
            gp.Write(section, key, "0");
    }

    for (int r = 1; r <= size.races; ++r) {
        const std::string race = text(r);
        gp.Write("races", race, "RACE " + race);
        for (int k = 1; k <= size.drivers; ++k) {
            // Stepping by 37 mixes the start order. With 78 drivers, race 1 begins 39, 76, 35. As
            // 37 is prime, each driver appears exactly once unless the driver count is a multiple
            // of 37, which would repeat drivers.
            gp.Write("race_" + race + "_order", text(k), text((k * 37 + r) % size.drivers + 1));
            gp.Write("race_" + race + "_slots", text(k), text(k));
        }
        // Only the last race can stop here, so leaving the loop skips no other race.
        if (size.lastRaceUnprepared && r == size.races)
            break;
        // The drivers are taken from the store, so the order must be written before this call.
        const auto sessions = gp::BuildTimetable(gp::RaceDrivers(gp, race), lanes);
        gp::WriteTimetable(gp, race, sessions, lanes);
        for (std::size_t s = 0; s < sessions.size(); ++s) {
            const std::string section = "race_" + race + "_" + text(s + 1);
            gp.Write(section, "run", "1");
            // A record without a pilot is an empty lane: it gets no results and is not counted in
            // laneRecords.
            for (const auto& record : sessions[s]) {
                if (record.pilot.empty())
                    continue;
                const std::string slot = "slot_" + text(record.lane);
                // Race 1, first session (s is 0), lane 1 gives 138 % 97 = 41, hence 28 laps, best
                // 49517 and mean 53681. The mean stays above the best for any seed, as its base
                // and its factor are both larger.
                const auto seed = static_cast<int>((r * 131 + s * 17 + record.lane * 7) % 97);
                gp.Write(section, slot + "_laps", text(20 + seed % 11));
                gp.Write(section, slot + "_best", text(48000 + seed * 37));
                gp.Write(section, slot + "_mean", text(52000 + seed * 41));
                gp.Write(section, slot + "_penaltys", text(seed % 3));
                gp.Write(section, slot + "_zone", text(seed % 9));
                ++c.laneRecords;
            }
        }
        // One past the last session again, marking the whole race as held.
        gp.Write("config", gp::RaceRunKey(race), text(sessions.size() + 1));
        for (int d = 1; d <= size.drivers; d += 5)
            gp.Write("race_" + race + "_zones", text(d), text(d % 9));
    }
    return c;
}

} // namespace quen::bench
