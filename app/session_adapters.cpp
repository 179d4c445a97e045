/*
 * Turns what a session produces into files: lane usage through a spool, results through the
 * process-wide tables, laps through a writer with its own thread. Failures go to the event log
 * and, when one is given, to FileProblems. GpResultTables drives the results sink, computing
 * before it saves. LapLogFeed expects SessionStarted, then the laps, then WriteChart, with
 * SessionEnded last because it clears the laps the chart is drawn from.
 */
#include "app/session_adapters.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "rental/usage_file.h"
#include "results/computation/results.h"
#include "results/laps/lap_chart.h"
#include "sessions/file_problems.h"

namespace quen {

namespace {

std::int32_t Units(SessionTime t) { return static_cast<std::int32_t>(t); }

LapLogSession LapLogSessionOf(const LapSession& session)
{
    // The mode's numeric value is the index, so these words must stay in the order of SessionMode,
    // like those in SessionStarted.
    static const char* const kinds[] = {"race", "qualifying", "practice"};
    return {kinds[static_cast<int>(session.mode)], Utf8ToCp1252(session.gpFile.filename().string()), session.race,
            session.session};
}

void LogFailure(const std::string& what, const std::string& error)
{
    if (!error.empty())
        LogEvent(what + ": " + error);
}

} // namespace

// The spool is held by reference, so one passed in must outlive the recorder.
UsageFileRecorder::UsageFileRecorder(FileProblems* problems, UsageSpool* spool)
    : spool_(spool ? *spool : ProgramUsageSpool()), problems_(problems)
{}

void UsageFileRecorder::AppendUsageRecord(const std::string& date, int kind, int amount, int lane)
{
    std::string error;
    const bool ok = spool_.Append({date, kind, amount, lane}, &error);
    Outcome(ok, error);
}

void ResultsModuleSink::Failed(std::string_view whatKey, const std::string& error)
{
    // An empty text counts as nothing to tell, so a save has to fill in its error to be reported.
    if (error.empty())
        return;
    const std::string what = MessageText(whatKey);
    LogFailure(what, error);
    if (problems_)
        problems_->Add(what + ": " + error);
}

void UsageFileRecorder::JournalStints(const std::string& date, const std::vector<UsageStint>& stints)
{
    // Refilled at each call, so the journal gets the whole current list; clearing keeps the
    // vector's capacity for the next one.
    stints_.clear();
    for (const UsageStint& s : stints)
        stints_.push_back({s.lane, s.kind, s.start, s.seconds});
    std::string error;
    const bool ok = spool_.Journal(date, stints_, &error);
    Outcome(ok, error);
}

// Tells the cases apart by comparing the spool's kept count with that of the previous call.
// Failures leaving 1, 2 and 2 records log the first two and not the third; a success that then
// leaves 0 logs that they are written. A failure with nothing kept is logged as the journal's.
void UsageFileRecorder::Outcome(bool ok, const std::string& error)
{
    const std::size_t kept = spool_.Kept();
    if (!ok && kept > 0) {
        // Usage that would otherwise be lost: the operator is told it waits.
        if (kept > kept_)
            LogEvent("usage record : " + std::to_string(kept) + " records kept, not yet written: " + error);
        // Told at every failure that leaves records kept, even when the count has not grown and
        // the log stays silent.
        if (problems_)
            problems_->Add(MessageText("frase_usage_kept") + ": " + error);
    } else if (!ok) {
        if (!journalFailed_)
            LogEvent("usage journal : " + error);
    } else if (kept_ > 0 && kept == 0) {
        LogEvent("usage record : the kept records are written");
    }
    // Set after the branches, which need the previous call's values. Any outcome other than a
    // failure with nothing kept rearms the journal's log line.
    journalFailed_ = !ok && kept == 0;
    kept_ = kept;
}

void ResultsModuleSink::ComputeRaceResults(const std::filesystem::path& gpFile, const std::string& race)
{
    results::ComputeRaceResults(gpFile, race);
}

void ResultsModuleSink::UpdateRaceLaps(const std::string& pilot, const std::string& name, int laps, SessionTime elapsed)
{
    results::UpdateRaceLaps(pilot, name, laps, elapsed);
}

void ResultsModuleSink::SaveRaceResults(const std::filesystem::path& gpFile, const std::string& race)
{
    std::string error;
    if (!results::SaveRaceResults(gpFile, race, &error))
        Failed("frase_race_results_not_saved", error);
}

std::vector<StandingPanelRow> ResultsModuleSink::RaceStandings() const
{
    std::vector<StandingPanelRow> rows;
    const auto& table = results::Results().race;
    // The place is the row's position in the table, so the table must already be in finishing
    // order; at most eight rows are given.
    for (std::size_t k = 0; k < table.size() && k < 8; ++k)
        rows.push_back({std::to_string(k + 1), table[k].name, std::to_string(table[k].laps),
                        "+" + std::to_string(table[k].gap), false});
    return rows;
}

void ResultsModuleSink::ComputeQualifyingResults(const std::filesystem::path& gpFile)
{
    results::ComputeQualifyingResults(gpFile);
}

void ResultsModuleSink::UpdateQualifyingBest(const std::string& pilot, const std::string& name, SessionTime best)
{
    results::UpdateQualifyingBest(pilot, name, best);
}

void ResultsModuleSink::SaveQualifyingResults(const std::filesystem::path& gpFile)
{
    std::string error;
    if (!results::SaveQualifyingResults(gpFile, &error))
        Failed("frase_qualifying_results_not_saved", error);
}

std::vector<StandingPanelRow> ResultsModuleSink::QualifyingStandings(const std::string& pilot) const
{
    std::vector<StandingPanelRow> rows;
    const auto& table = results::Results().qualifying;
    // The last field marks the row of the pilot asked for, compared by pilot and not by name. A
    // pilot in ninth place or lower gets no row.
    for (std::size_t k = 0; k < table.size() && k < 8; ++k)
        rows.push_back({std::to_string(k + 1), table[k].name, FormatLapTime(Units(table[k].best)),
                        "+" + FormatLapTime(Units(table[k].gap)), table[k].pilot == pilot});
    return rows;
}

void ResultsModuleSink::ComputeAndSaveGpResults(const std::filesystem::path& gpFile)
{
    results::ComputeGpResults(gpFile);
    std::string error;
    if (!results::SaveGpResults(gpFile, &error))
        Failed("frase_gp_results_not_saved", error);
}

// Practice, unfinished sessions and those without a GP file leave the tables alone. The
// computation reads the GP file, so whatever writes the record there has to run before this sink.
void GpResultTables::Keep(const SessionRecord& record)
{
    const std::filesystem::path& file = record.identity.gpFile;
    if (file.empty() || !record.completed)
        return;
    if (record.identity.mode == SessionMode::Race) {
        results_.ComputeRaceResults(file, record.identity.race);
        results_.SaveRaceResults(file, record.identity.race);
    } else if (record.identity.mode == SessionMode::Qualifying) {
        results_.ComputeQualifyingResults(file);
        results_.SaveQualifyingResults(file);
    }
}

// The callbacks run on the writer's thread and use this object's members; writer_ is declared
// last, so those are constructed before it.
LapLogFeed::LapLogFeed(FileProblems* problems, std::chrono::milliseconds retry)
    : problems_(problems),
      writer_({[this](const std::string& error) { Refused(error); }, [this] { WrittenAgain(); }}, retry)
{}

void LapLogFeed::SessionStarted(const LapSession& session)
{
    static const char* const words[] = {"word_race", "word_qualifying", "word_practice"};
    const int mode = static_cast<int>(session.mode);
    session_ = LapLogSessionOf(session);
    laps_ = {session_, {}};
    open_ = true;
    {
        // Refused reads this text on the writer's thread, which lives on from session to session,
        // so the replacement needs the lock.
        std::lock_guard lock(keptTextMutex_);
        keptText_ = MessageText("frase_lap_log_kept");
    }
    writer_.Open(Program().folder / "laps", SessionDateTimeText(LocalNow()) + "_" + LanguageText(words[mode]));
}

void LapLogFeed::LapCounted(const CountedLap& lap)
{
    LapLogLap line{lap.lane, lap.driver, lap.lap, lap.lapTime, lap.crossing, lap.penalty, lap.best};
    // The text is made before the line is moved into laps_, after which the line must not be read.
    // The writer gets its own text and needs no access to laps_.
    writer_.Add(LapLogLine(session_, line));
    laps_.laps.push_back(std::move(line));
}

ReportOutcome LapLogFeed::WriteChart(const SessionRecord& record, const CivilDateTime& now) const
{
    if (!open_)
        return {};
    // The laps are the feed's own, while the session's description and the GP file come from the
    // record.
    return WriteLapChart(laps_, LapLogSessionOf(record.identity), now, record.identity.gpFile);
}

void LapLogFeed::SessionEnded()
{
    open_ = false;
    writer_.Close();
    laps_ = {};
}

// On the writer's thread, at every try the disk refuses.
void LapLogFeed::Refused(const std::string& error)
{
    // The exchange returns the old value, so only the first refusal of a run is logged;
    // WrittenAgain clears the flag for the next run.
    if (!refused_.exchange(true))
        LogEvent("lap log not written, laps kept: " + error);
    if (!problems_)
        return;
    std::string text;
    {
        // Copied under the lock and used after its release, so a starting session does not wait
        // here for Add.
        std::lock_guard lock(keptTextMutex_);
        text = keptText_;
    }
    problems_->Add(text + ": " + error);
}

void LapLogFeed::WrittenAgain()
{
    refused_ = false;
    LogEvent("lap log: the kept laps are written");
}

} // namespace quen
