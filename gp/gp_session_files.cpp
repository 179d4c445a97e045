/*
 * Carries session data from the GP file into a session setup and the finished session back into
 * the file. Loading starts from a base setup, lays the [config] values over its settings and then
 * reads the section of the session; a file problem comes back as text in the result. Saving enters
 * through GpSessionRecords::Keep, which chooses the race or qualifying form, and a file problem
 * there goes to the log. Saving also moves the counter on, and LoadRaceSession uses that counter
 * to find its session.
 */
#include "gp/gp_session_files.h"

#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"

#include <algorithm>

namespace quen::gp {

// A key missing from the GP leaves the setting at the value it already had.
void ReplaceFromGp(const IniStore& gp, std::string_view key, SessionTime& setting, SessionTime unit)
{
    if (gp.HasKey(kConfig, key))
        setting = TimeSetting(gp.Read(kConfig, key, "0"), unit);
}

namespace {

// The [config] keys that differ between a race and a qualifying.
struct GpModeKeys {
    // The callers fill these by position and they share one type, so a swapped pair would compile
    // unnoticed. Keep the order in step with the two brace lists below.
    std::string_view warmup, duration, autoPause, autoRestart, lapLimit;
};

void ReplaceModeSettingsFromGp(const IniStore& gp, const GpModeKeys& keys, SessionSettings& s)
{
    ReplaceFromGp(gp, kTimeLap, s.minimalLap, kTimeUnitsPerMs);
    ReplaceFromGp(gp, kTimeDelay, s.sensorDelay, kTimeUnitsPerMs);
    ReplaceFromGp(gp, kTimeInterval, s.interval, kTimeUnitsPerSecond);
    ReplaceFromGp(gp, keys.warmup, s.warmup, kTimeUnitsPerSecond);
    ReplaceFromGp(gp, keys.duration, s.duration, kTimeUnitsPerSecond);
    ReplaceFromGp(gp, keys.autoPause, s.autoPausePeriod, kTimeUnitsPerSecond);
    ReplaceFromGp(gp, keys.autoRestart, s.autoRestartDelay, kTimeUnitsPerSecond);
    // Unlike the times above, the lap limit does not fall back on the base setup: a GP without the
    // key gets "0".
    s.lapLimit = IntSetting(gp.Read(kConfig, keys.lapLimit, "0"));
}

// The file of a session about to be held: it must be there and readable.
std::string ReadForSession(const std::filesystem::path& file, IniStore& gp)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return file.string() + ": " + MessageText("frase_file_not_there");
    std::string error;
    // An empty text means success to the caller, so a failure that brought no text of its own is
    // given one here.
    if (!OpenGp(file, gp, &error) && error.empty())
        error = file.string() + ": " + MessageText("frase_file_cannot_be_read");
    return error;
}

void SaveOrLog(const IniStore& gp, const std::filesystem::path& file, const std::string& what)
{
    std::string error;
    if (!gp.Save(file, &error))
        LogEvent(what + " save failed: " + error);
}

} // namespace

void ReplaceRaceSettingsFromGp(const IniStore& gp, SessionSettings& settings)
{
    ReplaceModeSettingsFromGp(gp, {kTimeRaceWarmup, kTimeRaceSession, kRacePause, kRaceRestart, kRaceLaps}, settings);
}

void ReplaceQualifyingSettingsFromGp(const IniStore& gp, SessionSettings& settings)
{
    ReplaceModeSettingsFromGp(
        gp, {kTimeQualifyingWarmup, kTimeQualifyingSession, kQualifyingPause, kQualifyingRestart, kQualifyingLaps},
        settings);
}

Loaded<RaceSetup> LoadRaceSession(const std::filesystem::path& file, const std::string& race,
                                  const std::string& gpTitle, const std::string& raceTitle, RaceSetup base)
{
    IniStore gp;
    Loaded<RaceSetup> loaded{std::move(base), ReadForSession(file, gp)};
    if (!loaded.Ok())
        return loaded;
    RaceSetup& setup = loaded.setup;
    SessionSettings& settings = setup.common.settings;
    // Has to come before the drivers are read, because a carried time may be replaced by the
    // minimal lap set here.
    ReplaceRaceSettingsFromGp(gp, settings);
    setup.gpFile = file;
    setup.race = race;
    setup.raceTitle = raceTitle;
    setup.gpName = gp.Read(kConfig, kName, gpTitle);
    setup.sessionCount = IntSetting(gp.Read(kConfig, RaceCountKey(race), "0"));
    // The session comes from the counter in the file, not from the caller, and it selects the
    // section read below.
    setup.session = IntSetting(gp.Read(kConfig, RaceRunKey(race), "0"));
    const std::string section = RaceSessionSection(race, setup.session);
    for (int l = 1; l <= 8; ++l) {
        RaceDriver& driver = setup.drivers[l - 1];
        // Clears what the base setup held. The carried time needs this most, as it is not assigned
        // in session 1.
        driver = {};
        // Passed through a number and back, and then used as the key for the driver's carried
        // time, pass flag and zone.
        driver.number = std::to_string(WholeSetting(gp.Read(section, SlotKey(l, kPilotNumber), "0")));
        driver.name = gp.Read(section, SlotKey(l, kPilotName), "");
        driver.next = IntSetting(gp.Read(section, SlotKey(l, kNext), "0"));
        // Session 1 has no earlier session to carry a time from.
        if (setup.session >= 2) {
            driver.carried = TimeSetting(gp.Read(RaceSection(race, kTimes), driver.number, "0"), 1);
            if (driver.carried < 0)
                driver.carried = settings.minimalLap;
        }
        driver.passFlag = gp.Read(RaceSection(race, kPass), driver.number, "0") == "1";
        driver.zone = gp.Read(RaceSection(race, kZones), driver.number, "0");
    }
    // Reset first, so that the last session, which has no next one, does not show names left in
    // the base setup.
    setup.nextNames = {};
    setup.nextZone = "0";
    if (setup.session < setup.sessionCount) {
        const std::string next = RaceSessionSection(race, setup.session + 1);
        for (int l = 1; l <= 8; ++l)
            setup.nextNames[l - 1] = gp.Read(next, SlotKey(l, kPilotName), "");
        // The next zone is that of the driver on lane 1 of the next session: during session 3 of
        // 6, slot 1 of session 4.
        const std::string pilot = gp.Read(next, SlotKey(1, kPilotNumber), "0");
        setup.nextZone = gp.Read(RaceSection(race, kZones), pilot, "0");
    }
    return loaded;
}

Loaded<QualifyingSetup> LoadQualifyingRun(const std::filesystem::path& file, const QualifyingRun& run,
                                          const std::string& gpTitle, QualifyingSetup base)
{
    IniStore gp;
    Loaded<QualifyingSetup> loaded{std::move(base), ReadForSession(file, gp)};
    if (!loaded.Ok())
        return loaded;
    QualifyingSetup& setup = loaded.setup;
    ReplaceQualifyingSettingsFromGp(gp, setup.common.settings);
    setup.gpFile = file;
    setup.run = run.run;
    setup.gpName = gp.Read(kConfig, kName, gpTitle);
    setup.runCount = IntSetting(gp.Read(kConfig, kQualifyingCount, "0"));
    const std::string section = QualifyingSection(run.run);
    // Without a stored lane the run keeps the lane of the base setup.
    setup.lane = IntSetting(gp.Read(section, kRunSlot, std::to_string(setup.lane)));
    setup.number = std::to_string(WholeSetting(gp.Read(section, kRunPilotNumber, "0")));
    setup.loadedBest = WholeSetting(gp.Read(section, kRunBest, "0"));
    setup.byeRun = gp.Read(section, kByeOwed, "0") == "1";
    setup.byeRunDuration = TimeSetting(gp.Read(section, kByeTime, "0"), 1);
    // Looked up in [pilots] by number, while the names of the upcoming runs come from the copies
    // in their run sections.
    setup.driver = gp.Read(kPilots, setup.number, "");
    setup.nexts.clear();
    auto add = [&](int n) {
        const std::string next = QualifyingSection(n);
        setup.nexts.push_back({n, gp.Read(next, kRunPilotName, ""), IntSetting(gp.Read(next, kRunSlot, "0"))});
    };
    // Both loops fill one list of at most eight. Runs not yet held come first and byes take the
    // room that is left: after five runs, three byes still fit.
    for (int n = std::max(run.nextIndex, 1); n <= setup.runCount && setup.nexts.size() < 8; ++n)
        if (gp.Read(QualifyingSection(n), kRun, "0") == "0")
            add(n);
    for (int n = std::max(run.byeIndex, 1); n <= setup.runCount && setup.nexts.size() < 8; ++n)
        if (gp.Read(QualifyingSection(n), kByeOwed, "0") == "1")
            add(n);
    return loaded;
}

bool LoadGpForSave(const std::filesystem::path& file, IniStore& gp, const std::string& what)
{
    std::error_code ec;
    std::string error;
    if (!std::filesystem::is_regular_file(file, ec))
        error = file.string() + ": " + MessageText("frase_file_not_there");
    else if (!gp.Load(file, &error) && error.empty())
        error = file.string() + ": " + MessageText("frase_file_cannot_be_read");
    if (error.empty())
        return true;
    LogEvent(what + " not saved : " + error);
    return false;
}

void SaveRaceSession(const SessionRecord& record)
{
    const std::filesystem::path& file = record.identity.gpFile;
    IniStore gp;
    // The current file is loaded and changed in place, so the keys not written below keep their
    // values.
    if (!LoadGpForSave(file, gp, "race"))
        return;
    const std::string& r = record.identity.race;
    const int session = record.identity.session;
    const std::string section = RaceSessionSection(r, session);
    // Saving session 3 sets the counter to 4. After the last of 6 it stands at 7, which
    // RunRaceSessions takes as finished.
    gp.Write(kConfig, RaceRunKey(r), std::to_string(session + 1));
    gp.Write(section, kRun, "1");
    for (const LaneRecord& lane : record.lanes) {
        const int l = lane.lane;
        // The zone kept per driver changes only when one was typed; the zone of the lane in this
        // session is written in either case.
        if (lane.zoneTyped)
            gp.Write(RaceSection(r, kZones), lane.number, std::to_string(lane.zone));
        gp.Write(section, SlotKey(l, kLaps), std::to_string(lane.laps));
        gp.Write(section, SlotKey(l, kBest), std::to_string(lane.best));
        gp.Write(section, SlotKey(l, kMean), std::to_string(lane.mean));
        gp.Write(section, SlotKey(l, kZone), std::to_string(lane.zone));
        gp.Write(section, SlotKey(l, kPenaltys), std::to_string(lane.penalties));
        // Stored under the driver's number and not the lane, so the next session finds it wherever
        // he then drives.
        gp.Write(RaceSection(r, kTimes), lane.number, std::to_string(lane.sinceCrossing));
        gp.Write(RaceSection(r, kPass), lane.number, lane.passFlag ? "1" : "0");
    }
    SaveOrLog(gp, file, "race");
}

void SaveQualifyingRun(const SessionRecord& record)
{
    const std::filesystem::path& file = record.identity.gpFile;
    IniStore gp;
    // The empty test guards front() below; a qualifying run uses the first lane record alone.
    if (record.lanes.empty() || !LoadGpForSave(file, gp, "qualifying"))
        return;
    const int run = record.identity.session;
    const LaneRecord& lane = record.lanes.front();
    const std::string section = QualifyingSection(run);
    // The next run to hold only moves on: a bye run finishes run n, which was
    // counted when its first part ended, so it leaves the count where it is.
    const long long next = WholeSetting(gp.Read(kConfig, kQualifyingRun, "0"));
    // If the counter is 6 and the bye of run 2 is saved, 6 < 3 is false and it stays at 6.
    if (next < run + 1)
        gp.Write(kConfig, kQualifyingRun, std::to_string(run + 1));
    gp.Write(section, kRunLaps, std::to_string(lane.laps));
    gp.Write(section, kRunBest, std::to_string(lane.best));
    gp.Write(section, kRunZone, "0");
    gp.Write(section, kRun, "1");
    gp.Write(section, kRunPenaltys, std::to_string(lane.penalties));
    // Written only on request, so saving the bye run itself does not clear the flag set earlier.
    if (record.byeRequested) {
        gp.Write(section, kByeOwed, "1");
        gp.Write(section, kByeTime, std::to_string(record.byeTimeLeft));
    }
    // Settles the bye: ByeOwed asks for "0" here, so the run is not offered again.
    if (record.byeRun)
        gp.Write(section, kByeRun, "1");
    SaveOrLog(gp, file, "qualifying");
}

void GpSessionRecords::Keep(const SessionRecord& record)
{
    // A session that was not completed writes nothing, so its counter and run flag stay put and it
    // remains due.
    if (record.identity.gpFile.empty() || !record.completed)
        return;
    if (record.identity.mode == SessionMode::Race)
        SaveRaceSession(record);
    else if (record.identity.mode == SessionMode::Qualifying)
        SaveQualifyingRun(record);
}

} // namespace quen::gp
