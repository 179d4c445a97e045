/*
 * Rebuilds championship sessions from GP files and adds those the store does not report as
 * present. The files are gathered first and taken in sorted order; each held qualifying or race
 * section becomes a session start with its rows, which AddSession then writes through the store.
 * Every file has a transaction of its own, so a failure undoes that file alone and ends the
 * import, while the files before it stay in.
 */
#include "club/gp_import.h"

#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quen::club {
namespace {

namespace fs = std::filesystem;

// The upper limit is the largest 32-bit int, so the callers' casts to int lose nothing. A missing
// key reads as "0" and text that is no number also ends as 0.
std::int64_t Number(const IniStore& gp, std::string_view section, std::string_view key)
{
    // A value no session could have written (negative, huge) counts as none.
    return ParseWholeNumberIn(Trim(gp.Read(section, key, "0")), 0, 2147483647).value_or(0);
}

bool Held(const IniStore& gp, std::string_view section) { return gp.Read(section, gp::kRun) == "1"; }

// "YYYY-MM-DD 00:00:00" of the GP's date when it reads as one, else empty.
std::string GpDay(const IniStore& gp)
{
    // A test of shape only: ten characters with a dash at indexes 4 and 7. An empty day does not
    // stop the import; the session is then stored without a time.
    const std::string date = Trim(gp.Read(gp::kConfig, gp::kDate));
    if (date.size() == 10 && date[4] == '-' && date[7] == '-')
        return date + " 00:00:00";
    return "";
}

// A result row with the driver filter's answer beside it, asked once while the section is read and
// needed again when the bests are kept.
struct Row {
    ResultRow result;
    bool driver = false;
};

// Adds one held session with its rows (leader first) and bests.
bool AddSession(ClubStore& store, const SessionStart& start, std::vector<Row> rows, const DriverFilter& isDriver,
                std::string* error)
{
    // An id of 0 means the session could not be begun. The caller rolls back on any false from
    // here, so nothing is undone in this function.
    const std::int64_t id = store.BeginSession(start, error);
    if (id == 0)
        return false;
    // More laps come first, then the shorter best; a best of 0 means none and goes behind any
    // time. Rows of 20 laps with best 9000, 20 laps with none and 21 laps with best 9500 end as
    // 21, 20 with 9000, 20 with none. The stable sort leaves full ties in lane order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.result.laps != b.result.laps)
            return a.result.laps > b.result.laps;
        return a.result.best > 0 && (b.result.best <= 0 || a.result.best < b.result.best);
    });
    SessionEnd end{start.started, "recovered", 0, {}};
    for (const Row& row : rows)
        end.rows.push_back(row.result);
    if (!store.EndSession(id, end, isDriver, error))
        return false;
    // A row the filter turned down still offers its lane's best, but with an empty name in place
    // of the driver's.
    for (const Row& row : rows)
        if (!store.KeepBest(id, row.result.lane, row.driver ? row.result.driver : std::string(), row.result.best,
                            start.started, error))
            return false;
    return true;
}

} // namespace

int ImportGpFiles(ClubStore& store, const fs::path& folder, const DriverFilter& isDriver, std::string* error,
                  const Progress& progress)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // The error-code forms make a missing or unreadable folder end the loop instead of throwing;
    // the import then works on what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "GP_" and ".INI" take seven characters together, so a longer name has at least one
        // between them and the two tests cannot overlap.
        if (name.size() > 7 && EqualsNoCase(std::string_view(name).substr(0, 3), "GP_") &&
            EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".INI") && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // A folder is listed in no set order; sorting makes the order in which sessions are added
    // repeatable.
    std::sort(files.begin(), files.end());
    int added = 0, done = 0;
    for (const fs::path& file : files) {
        // Counted before the file is loaded, so files skipped below count too and the closing call
        // reports the full number.
        if (progress)
            progress(done++, static_cast<int>(files.size()));
        IniStore gp;
        if (!gp.Load(file, nullptr))
            continue;
        const std::string gpFile = Utf8ToCp1252(file.filename().string());
        const std::string gpName = gp.Read(gp::kConfig, gp::kName);
        const std::string day = GpDay(gp);
        auto isDriverOf = [&isDriver](int lane, const std::string& name) { return !isDriver || isDriver(lane, name); };
        if (!store.Begin(error))
            return added;
        bool ok = true;
        // Kept apart from added until the commit, so sessions that are rolled back are not
        // counted.
        int fileAdded = 0;
        for (const std::string& section : gp.Sections()) {
            if (!ok)
                break;
            std::optional<SessionStart> start;
            std::vector<Row> rows;
            if (section.starts_with("qualifying_") && Held(gp, section)) {
                const auto run = ParseInt(section.substr(std::string("qualifying_").size()));
                if (!run)
                    continue;
                const int lane = static_cast<int>(Number(gp, section, gp::kRunSlot));
                const std::string driver = gp.Read(section, gp::kRunPilotName);
                start = SessionStart{"qualifying", gpFile, gpName, "", *run, day, ""};
                rows.push_back({{lane, driver, static_cast<int>(Number(gp, section, gp::kRunLaps)),
                                 Number(gp, section, gp::kRunBest), 0},
                                isDriverOf(lane, driver)});
            } else if (section.starts_with("race_") && Held(gp, section)) {
                // "race_<r>_<s>": a race session (other race_ sections hold no "run").
                const std::string rest = section.substr(5);
                // Split at the last underscore, so the race part may hold underscores itself:
                // "race_2_1" gives race "2", session 1. With cut at 0 the race part would be
                // empty, and the section is passed over.
                const std::size_t cut = rest.rfind('_');
                const auto number = cut == std::string::npos ? std::nullopt : ParseInt(rest.substr(cut + 1));
                if (!number || cut == 0)
                    continue;
                start = SessionStart{"race", gpFile, gpName, rest.substr(0, cut), *number, day, ""};
                for (int lane = 1; lane <= 8; ++lane) {
                    const std::string driver = gp.Read(section, gp::SlotKey(lane, gp::kPilotName));
                    // A lane without a name gives no row, whatever laps the section holds for it.
                    if (Trim(driver).empty())
                        continue;
                    rows.push_back({{lane, driver, static_cast<int>(Number(gp, section, gp::SlotKey(lane, gp::kLaps))),
                                     Number(gp, section, gp::SlotKey(lane, gp::kBest)),
                                     Number(gp, section, gp::SlotKey(lane, gp::kMean))},
                                    isDriverOf(lane, driver)});
                }
            }
            // start is still empty for a section of another kind or one not held. The store is
            // asked by file, mode, race and session number, which together tell one GP session
            // from another.
            if (!start || store.HasGpSession(start->gpFile, start->mode, start->race, start->session))
                continue;
            ok = AddSession(store, *start, std::move(rows), isDriver, error);
            fileAdded += ok ? 1 : 0;
        }
        // After a failed section the commit is not tried. The number returned then covers the
        // files committed earlier.
        if (!ok || !store.Commit(error)) {
            store.Rollback();
            return added;
        }
        added += fileAdded;
    }
    if (progress && !files.empty())
        progress(done, done);
    return added;
}

} // namespace quen::club
