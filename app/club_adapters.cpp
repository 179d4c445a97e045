/*
 * Carries session events to the club database and turns record laps into news. SessionStarted
 * resets the per-session state; LapCounted passes the laps of a running session to the writer,
 * checks the recordable ones against the record book and leaves news in spoken_ and shown_;
 * AfterPass flushes the writer and speaks. Keep has to come before SessionEnded, which writes the
 * rows and duration that Keep left behind. With a null writer the news, the marks and the result
 * listener still work.
 */
#include "app/club_adapters.h"

#include "announce/announcer.h"
#include "club/driver_key.h"
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/short_date.h"
#include "foundation/text_codec.h"
#include "sessions/file_problems.h"

#include <cstdio>

namespace quen {
namespace {

const char* ModeText(SessionMode mode)
{
    switch (mode) {
    case SessionMode::Race: return "race";
    case SessionMode::Qualifying: return "qualifying";
    case SessionMode::Practice: return "practice";
    }
    return "race";
}

std::string NowText()
{
    const CivilDateTime now = LocalNow();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.date.year, now.date.month, now.date.day,
                  now.hour, now.minute, now.second);
    return text;
}

// The common voice switch gates each single one: both have to be "1".
bool Switched(const char* key) { return GetParameter("enable_voice_common") == "1" && GetParameter(key) == "1"; }

} // namespace

bool IsRegisterDriver(int lane, const std::string& name)
{
    // Both names go through DriverKey, so keys are compared, not spellings; a name whose key is
    // empty is no driver.
    const std::string key = club::DriverKey(name);
    return !key.empty() && key != club::DriverKey(LaneColorName(lane));
}

ClubFeed::ClubFeed(club::ClubWriter* writer, club::RecordBook& book, Announcer& announcer, FileProblems* problems,
                   std::function<std::filesystem::path()> lapLogFile)
    : writer_(writer), book_(book), announcer_(announcer), problems_(problems), lapLogFile_(std::move(lapLogFile))
{
    lap_.driver.reserve(club::EventQueue::kNameRoom);
}

void ClubFeed::SessionStarted(const LapSession& session)
{
    mode_ = session.mode;
    running_ = true;
    lastLane_ = 0;
    recordLap_ = {};
    personalBest_ = {};
    // A session that ends without a record would otherwise be written with the previous session's
    // rows.
    rows_.clear();
    duration_ = 0;
    if (!writer_)
        return;
    const std::filesystem::path log = lapLogFile_ ? lapLogFile_() : std::filesystem::path();
    writer_->SessionStarted({ModeText(session.mode), Utf8ToCp1252(session.gpFile.filename().string()), session.gpName,
                             session.race, session.session, NowText(), log.filename().string()});
}

void ClubFeed::LapCounted(const CountedLap& lap)
{
    if (!running_)
        return;
    // Noted for penalty laps too: Result gives this lane to rows that carry lane 0.
    lastLane_ = lap.lane;
    const bool driver = IsRegisterDriver(lap.lane, lap.driver);
    // The session's best-lap rule: a penalty lap never, the first lap after a
    // start or continue only in a qualifying run.
    const bool recordable = !lap.penalty && lap.lapTime > 0 && (mode_ == SessionMode::Qualifying || !lap.first);
    lap_.lane = lap.lane;
    // A lane still under its colour name hands on an empty driver, to the writer here and to the
    // record book below.
    lap_.driver.assign(driver ? lap.driver : std::string());
    lap_.lap = lap.lap;
    lap_.lapTime = lap.lapTime;
    lap_.crossing = lap.crossing;
    lap_.penalty = lap.penalty;
    lap_.recordable = recordable;
    // Laps that cannot be records are written as well, marked by the recordable flag; only the
    // record check below is skipped for them.
    if (writer_)
        writer_->LapCounted(lap_);
    if (!recordable)
        return;
    const club::RecordNews news = book_.Count(lap.lane, lap_.driver, lap.lapTime);
    if (!news.Any())
        return;
    if (lap.lane >= 1 && lap.lane <= 8) {
        if (news.trackRecord)
            recordLap_[lap.lane - 1] = lap.lapTime;
        personalBest_[lap.lane - 1] = personalBest_[lap.lane - 1] || news.personalBest;
    }
    const bool track = news.trackRecord || news.laneRecord;
    // The widest record names the news: a lap that is both a lane record and a personal best is
    // told as the lane record.
    const char* key = news.trackRecord    ? "frase_track_record"
                      : news.laneRecord   ? "frase_lane_record"
                      : news.personalBest ? "frase_personal_best"
                                          : "frase_personal_lane_best";
    // The lane's colour is added only to news about that lane: a lane record, or a personal best
    // on the lane alone. A personal best without a lane record gets no colour.
    const bool onLane = !news.trackRecord && (news.laneRecord || !news.personalBest);
    const std::string lane = onLane ? " " + LaneColorName(lap.lane) : std::string();
    shown_ = UpperCase(LanguageText(key) + lane + ": " + lap.driver + " " +
                       FormatLapTime(static_cast<std::int32_t>(lap.lapTime)));
    // The message line shows the news whatever the voice switches say, and later news starts the
    // time afresh.
    shownUntil_ = Clock::now() + kShownFor;
    // A track record also beats the driver's own best: the switch of either says.
    if (Switched(track ? "enable_voice_track_record" : "enable_voice_personal_best"))
        spoken_ = LanguageText(key) + lane + ", " + lap.driver + ".";
    else if (track && (news.personalBest || news.personalLaneBest) && Switched("enable_voice_personal_best"))
        spoken_ = LanguageText(news.personalBest ? "frase_personal_best" : "frase_personal_lane_best") + ", " +
                  lap.driver + ".";
}

void ClubFeed::Keep(const SessionRecord& record)
{
    std::vector<club::ResultRow> rows;
    switch (record.identity.mode) {
    case SessionMode::Race:
        // A race hands over its classification, so the rows keep the finishing order; the other
        // modes go through record.lanes and leave the mean at 0.
        for (const LaneRecord& lane : record.classification)
            rows.push_back({lane.lane, lane.driver, lane.laps, lane.best, lane.mean});
        Result(std::move(rows), record.duration);
        break;
    case SessionMode::Qualifying:
        // A GP run without a lap is ranked with the run's length as its best;
        // the club keeps no best for it. Lane 0: the lane its laps were on.
        for (const LaneRecord& lane : record.lanes)
            rows.push_back({0, lane.driver, lane.laps, lane.laps > 0 ? lane.best : 0, 0});
        Result(std::move(rows), record.duration);
        break;
    case SessionMode::Practice:
        // A practice has no one length: its lanes ran for the time each rented.
        for (const LaneRecord& lane : record.lanes)
            rows.push_back({lane.lane, lane.driver, lane.laps, lane.best, 0});
        Result(std::move(rows), 0);
        break;
    }
}

void ClubFeed::Result(std::vector<club::ResultRow> rows, SessionTime duration)
{
    // A qualifying row arrives with lane 0 and takes the lane of the last counted lap; with no lap
    // counted it stays 0.
    for (club::ResultRow& row : rows)
        if (row.lane == 0)
            row.lane = lastLane_;
    rows_ = std::move(rows);
    duration_ = duration;
    // The listener hears the result here, not at the session's end, and also when there is no
    // database.
    if (resultListener_)
        resultListener_(rows_, duration_);
}

void ClubFeed::SessionEnded()
{
    if (!running_)
        return;
    // From here LapCounted ignores further laps, and a second SessionEnded writes nothing.
    running_ = false;
    if (writer_)
        writer_->SessionEnded({NowText(), "ended", duration_, rows_});
}

void ClubFeed::AfterPass()
{
    if (writer_) {
        writer_->Flush();
        if (writer_->TakeProblem(&problem_) && !problem_.empty() && problems_)
            problems_->Add(UpperCase(LanguageText("frase_club_not_saved")) + ": " + problem_);
    }
    if (!spoken_.empty()) {
        announcer_.SpeakNormal(spoken_, false);
        spoken_.clear();
    }
}

const std::string& ClubFeed::Shown() const
{
    // The caller gets a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return shown_.empty() || Clock::now() > shownUntil_ ? none : shown_;
}

std::uint8_t ClubFeed::Marks(int lane) const
{
    if (lane < 1 || lane > 8)
        return 0;
    std::uint8_t marks = personalBest_[lane - 1] ? live_mark::kPersonalBest : 0;
    // Only while it stands: a faster lap elsewhere takes the mark.
    const std::int64_t record = recordLap_[lane - 1];
    // If lane 3 set a record of 9870 and lane 5 then 9810, only lane 5 equals the book's best and
    // keeps the mark. The test for above 0 leaves out lanes that set none.
    if (record > 0 && record == book_.TrackBest(0))
        marks |= live_mark::kTrackRecord;
    return marks;
}

} // namespace quen
