#include "sessions/qualifying_engine.h"

#include "announce/time_to_speech.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"

#include <algorithm>

namespace quen {

QualifyingEngine::QualifyingEngine(QualifyingView& view, SessionPorts ports)
    : SessionCore(SessionMode::Qualifying, view, std::move(ports)), view_(view)
{
    names_ = QualifyingModeNames();
}

void QualifyingEngine::Load()
{
    LoadCommonSettings("qualifying");
    byeTime_ = SecondsSetting(GetParameter("time_qualifying_by"));
    lane_ = IntSetting(GetParameter("slot_qualifying"));
    isGp_ = !identity_.gpFile.empty() && std::filesystem::exists(identity_.gpFile);
    byeRequested_ = false;
    if (isGp_) {
        IniStore gp;
        gp.Load(identity_.gpFile, nullptr);
        ReplaceQualifyingSettingsFromGp(gp, settings_);
        gpName_ = gp.Read(gp::kConfig, gp::kName, identity_.gpTitle);
        runCount_ = IntSetting(gp.Read(gp::kConfig, gp::kQualifyingCount, "0"));
        const std::string section = gp::QualifyingSection(identity_.run);
        lane_ = IntSetting(gp.Read(section, gp::kRunSlot, std::to_string(lane_)));
        number_ = std::to_string(WholeSetting(gp.Read(section, gp::kRunPilotNumber, "0")));
        loadedBest_ = WholeSetting(gp.Read(section, gp::kRunBest, "0"));
        byeRun_ = gp.Read(section, gp::kByeOwed, "0") == "1";
        byeRunDuration_ = TimeSetting(gp.Read(section, gp::kByeTime, "0"), 1);
        name_ = gp.Read(gp::kPilots, number_, "");
    } else {
        gpName_.clear();
        runCount_ = 0;
        number_ = "0";
        name_ = UpperCase(LaneColorName(lane_));
        loadedBest_ = 0;
        byeRun_ = false;
        byeRunDuration_ = 0;
    }
    if (!OnTrack())
        LogEvent("qualifying lane " + std::to_string(lane_) + " does not exist");
    if (!FlagOn(names_.lapMinimalSwitch))
        settings_.minimalLap = kBounceTime;
    timer_ = LaneLapTimer(TimerKind::Qualifying);
    timer_.SetMinimalLap(settings_.minimalLap);
    timer_.SetBestLap(loadedBest_);
    ResetDisplay();
    if (isGp_)
        CallDrivers();
}

void QualifyingEngine::Prepare() { Redraw(); }

// --- display ---

void QualifyingEngine::ResetDisplay()
{
    view_.ShowStandings({});
    view_.ShowNexts({});
    view_.ShowLapColumn({});
    view_.ShowRun({lane_, UpperCase(name_), LapText(0), "0", LapText(0), false});
    if (isGp_) {
        view_.SetTitleA(gpName_);
        view_.SetTitleB(LanguageText("word_qualifying") + " - " + LanguageText("word_session") + " - " +
                        std::to_string(identity_.run) + "/" + std::to_string(runCount_));
        std::vector<NextPanelRow> nexts = NextRows();
        view_.ShowNexts(nexts);
        ports_.results.ComputeQualifyingResults(identity_.gpFile);
        std::vector<StandingPanelRow> standings = ports_.results.QualifyingStandings(number_);
        view_.ShowStandings(standings);
        SetLiveSubject(gpName_, "", identity_.run, runCount_);
        SetLivePanels(std::move(standings), std::move(nexts));
    } else {
        view_.SetTitleA(GetParameter("text_owner"));
        view_.SetTitleB(LanguageText("word_qualifying"));
        SetLiveSubject();
        SetLivePanels({}, {});
    }
}

std::vector<LapColumnRow> QualifyingEngine::LapColumn() const
{
    const auto& texts = timer_.LapTexts();
    std::vector<LapColumnRow> rows;
    std::size_t first = texts.size() > 8 ? texts.size() - 8 : 0;
    for (std::size_t i = first; i < texts.size(); ++i)
        rows.push_back({std::to_string(i + 1), texts[i]});
    return rows;
}

std::vector<NextPanelRow> QualifyingEngine::NextRows() const
{
    std::vector<NextPanelRow> rows;
    IniStore gp;
    gp.Load(identity_.gpFile, nullptr);
    auto add = [&](int n) {
        const std::string section = gp::QualifyingSection(n);
        int lane = IntSetting(gp.Read(section, gp::kRunSlot, "0"));
        rows.push_back(
            {std::to_string(n), gp.Read(section, gp::kRunPilotName, ""), UpperCase(LaneColorName(lane)), lane});
    };
    for (int n = std::max(identity_.nextIndex, 1); n <= runCount_ && rows.size() < 8; ++n)
        if (gp.Read(gp::QualifyingSection(n), gp::kRun, "0") == "0")
            add(n);
    for (int n = std::max(identity_.byeIndex, 1); n <= runCount_ && rows.size() < 8; ++n)
        if (gp.Read(gp::QualifyingSection(n), gp::kByeOwed, "0") == "1")
            add(n);
    return rows;
}

void QualifyingEngine::Redraw()
{
    view_.ShowRun({lane_, UpperCase(name_), LapText(timer_.LastLap()), std::to_string(timer_.Laps()),
                   LapText(timer_.BestLap()), timer_.PassFlag()});
    if (isGp_) {
        std::vector<StandingPanelRow> standings = ports_.results.QualifyingStandings(number_);
        view_.ShowStandings(standings);
        SetLiveStandings(std::move(standings));
    }
    view_.ShowLapColumn(LapColumn());
}

std::string QualifyingEngine::ResultsClockText(const std::string&) const
{
    return ClockText(clock_.countdownTarget - Now());
}

// --- session ---

// A qualifying lane switched off on the lanes page is never powered.
std::vector<int> QualifyingEngine::PowerLanes() const
{
    if (!LaneActive(lane_))
        return {};
    return {lane_};
}

void QualifyingEngine::PrepareSession() { view_.ShowLapColumn({}); }

void QualifyingEngine::StartTimers(SessionTime start)
{
    timer_.Reset(start, 0);
    if (OnTrack())
        UsageStart(lane_) = start;
    FeedSessionStart({SessionMode::Qualifying, isGp_ ? identity_.gpFile : std::filesystem::path(), "",
                      isGp_ ? identity_.run : 0, isGp_ ? gpName_ : ""});
}

void QualifyingEngine::FeedLanes(const ConsoleReply& reply)
{
    if (!LaneActive(lane_) || !LoopConsole::LaneSensorHit(reply, lane_))
        return;
    PassResult r = timer_.Pass(Now(), Phase());
    FeedPass(lane_, name_, timer_, r);
    if (r.penalty) {
        Sound(names_.soundLapMinimal, &Announcer::AlertBeep);
        if (switches_.Flag(names_.voiceLapMinimal))
            ports_.announcer.SpeakNormal(switches_.Text("voice_text_lap_minimal") + ". " + LaneColorName(lane_) + ".",
                                         false);
    }
    if (r.lapCounted)
        Sound(names_.soundSensorPass, &Announcer::LapBeep);
    if (r.bestChanged && isGp_)
        ports_.results.UpdateQualifyingBest(number_, name_, timer_.BestLap());
    if (!(timer_.Laps() > 0 && timer_.LastLap() <= kBounceTime))
        Redraw();
    if (r.bestChanged && switches_.Voice("enable_voice_best_qualifying"))
        ports_.announcer.SpeakFast(
            switches_.Text("voice_text_best_time") + " " + TimeToSpeech(LapText(timer_.BestLap()), false), false);
}

// --- keys ---

bool QualifyingEngine::EngineKey(const KeyPress& key)
{
    const bool alt = (key.shift & shift::Alt) != 0;
    if (alt && key.key == 'N') {
        if (State() == SessionState::WaitingForStart) {
            BoxRequest request = BoxRequest::Names({});
            if (LaneActive(lane_))
                request.names.push_back({lane_, name_});
            Ask(request, {SessionState::WaitingForStart}, [this](const BoxAnswer& answer) {
                if (!answer.accepted)
                    return;
                if (LaneActive(lane_) && !answer.names.empty())
                    name_ = UpperCase(answer.names.front().name);
                Redraw();
            });
        }
        return true;
    }
    if (alt)
        return false;
    if (key.key == key::F5) {
        if (State() == SessionState::WaitingForStart && isGp_)
            ports_.prompts.ShowResults(
                {ResultsWindowRequest::Kind::Qualifying, identity_.gpFile.string(), "", gpName_, ""});
        return true;
    }
    if (key.key == key::F4) {
        if ((State() == SessionState::Running || State() == SessionState::Paused) && isGp_ && !byeRun_ &&
            byeTime_ > 0 && clock_.sessionEnd - Now() > byeTime_) {
            result_ = true;
            byeRequested_ = true;
            EnterState(SessionState::StopRequested);
        }
        return true;
    }
    return false;
}

void QualifyingEngine::CallDrivers()
{
    const std::string color = LaneColorName(lane_);
    const bool call = switches_.Voice("enable_voice_call_pilots");
    if (isGp_) {
        if (name_.empty())
            return;
        if (call)
            ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ".", false);
        if (name_ != color)
            ports_.announcer.SpeakNormal(name_ + ". " + color, false);
    } else if (!name_.empty() && call) {
        ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ".", false);
        if (UpperCase(name_) != UpperCase(color))
            ports_.announcer.SpeakNormal(
                switches_.Text("voice_text_call_pilots") + ". " + name_ + ". " + color + ".", false);
    }
}

void QualifyingEngine::Restart()
{
    Load();
    Prepare();
}

// --- end of the run ---

void QualifyingEngine::EndWork()
{
    SessionTime best = timer_.BestLap();
    if (best > 0 && switches_.Voice("enable_voice_result_qualifying"))
        ports_.announcer.SpeakNormal(
            switches_.Text("voice_text_result_qualifying") + " " + TimeToSpeech(LapText(best), true), false);
    if (isGp_ && result_) {
        if (best == 0)
            best = settings_.duration; // a run without a lap ranks behind every timed one
        SaveGpRun(best);
        ports_.results.ComputeQualifyingResults(identity_.gpFile);
        ports_.results.SaveQualifyingResults(identity_.gpFile);
    }
    const SessionSubject subject = isGp_ ? SessionSubject{gpName_, "", identity_.run} : SessionSubject{};
    ports_.results.WriteQualifyingReport({RunDuration(), name_, best, timer_.Laps(), timer_.LapTexts(), subject});
    FeedSessionEnd();
}

std::vector<LiveLane> QualifyingEngine::LiveLanes() const
{
    if (!OnTrack())
        return {};
    LiveLane lane;
    lane.lane = lane_;
    lane.driver = UpperCase(name_);
    lane.laps = timer_.Laps();
    lane.lastLap = timer_.LastLap();
    lane.best = timer_.BestLap();
    lane.penalties = timer_.Penalties();
    return {lane};
}

void QualifyingEngine::SaveGpRun(SessionTime best)
{
    IniStore gp;
    if (!LoadGpForSave(identity_.gpFile, gp, "qualifying"))
        return;
    const std::string section = gp::QualifyingSection(identity_.run);
    // The next run to hold only moves on: a bye run finishes run n, which was
    // counted when its first part ended, so it leaves the count where it is.
    const long long next = WholeSetting(gp.Read(gp::kConfig, gp::kQualifyingRun, "0"));
    if (next < identity_.run + 1)
        gp.Write(gp::kConfig, gp::kQualifyingRun, std::to_string(identity_.run + 1));
    gp.Write(section, gp::kRunLaps, std::to_string(timer_.Laps()));
    gp.Write(section, gp::kRunBest, std::to_string(best));
    gp.Write(section, gp::kRunZone, "0");
    gp.Write(section, gp::kRun, "1");
    gp.Write(section, gp::kRunPenaltys, std::to_string(timer_.Penalties()));
    if (byeRequested_) {
        gp.Write(section, gp::kByeOwed, "1");
        gp.Write(section, gp::kByeTime, std::to_string(clock_.sessionEnd - Now() - byeTime_));
    }
    if (byeRun_)
        gp.Write(section, gp::kByeRun, "1");
    std::string error;
    if (!gp.Save(identity_.gpFile, &error))
        LogEvent("qualifying save failed: " + error);
}

// --- frame texts ---

std::string QualifyingEngine::MessageLine(SessionState state) const
{
    using enum SessionState;
    auto w = [](const char* key) { return LanguageText(key); };
    const std::string running = "[ESC] " + w("word_abandon") + "  [SPACE] ";
    const std::string tail = "  [F9] " + w("word_finalize");
    const std::string bye = isGp_ ? " [F4] " + w("word_by") : std::string();
    switch (state) {
    case WarmupReady:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_race") + " [F10] " +
               w("word_call") + " [F1] " + w("word_help");
    case WaitingForStart:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_warmup") +
               (isGp_ ? " [F5] " + w("word_results") : std::string()) + " [F10] " + w("word_call") + " [F1] " +
               w("word_help");
    case WarmupRunning: case WarmupPauseDelay: case WarmupStopDelay:
        return running + w("word_pause") + tail + " [F1] " + w("word_help");
    case WarmupPaused:
        return running + w("word_continue") + tail + " [F1] " + w("word_help");
    case Paused:
        return running + w("word_continue") + tail + bye + " [F1] " + w("word_help");
    case AfterSession:
        return "[ESC] " + w("word_close") + (isGp_ ? std::string() : " [R] " + w("word_restart"));
    default:
        return running + w("word_pause") + tail + bye + " [F1] " + w("word_help");
    }
}

std::string QualifyingEngine::TitleB(SessionState state) const
{
    std::string text = LanguageText("word_qualifying") + " - " +
                       LanguageText(state == SessionState::WarmupReady ? "word_warmup" : "word_session");
    if (isGp_)
        text += " - " + std::to_string(identity_.run) + "/" + std::to_string(runCount_);
    return text;
}

} // namespace quen
