/*
 * Turns the league's sessions, laps, results and best lists into the JSON texts that are
 * published, and reads the best list back. The session, lap and result messages start from the
 * same SessionFields and add their own values, so a subscriber finds the session under the same
 * keys in all three. BestPayload and ReadBestPayload are a pair: a key renamed in one must be
 * renamed in the other.
 */
#include "league/league_payloads.h"

#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <nlohmann/json.hpp>

namespace quen {
namespace {

using nlohmann::json;

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

std::string LapText(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

// Bytes that are not valid UTF-8 become U+FFFD, so a damaged name cannot make dump throw and cost
// the whole message.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json SessionFields(const std::string& track, const LeagueSession& s)
{
    return {{"track", track},   {"session", s.id},      {"mode", LeagueModeName(s.mode)},
            {"gp", Utf8(s.gp)}, {"race", Utf8(s.race)}, {"heat", s.heat}};
}

// The inverse of LeagueModeName. An unknown or empty name counts as a race, the same fallback
// LeagueModeName uses for other modes.
SessionMode ModeOfName(const std::string& name)
{
    if (name == "qualifying")
        return SessionMode::Qualifying;
    if (name == "practice")
        return SessionMode::Practice;
    return SessionMode::Race;
}

} // namespace

const char* LeagueModeName(SessionMode mode)
{
    switch (mode) {
    case SessionMode::Qualifying: return "qualifying";
    case SessionMode::Practice: return "practice";
    default: return "race";
    }
}

bool LapRecordable(SessionMode mode, const LeagueLap& lap)
{
    // A lap time of zero or less must not pass, since it would sort ahead of every real time in
    // the best list. A clean first lap of 81000 counts in qualifying but not in a race or
    // practice.
    return !lap.penalty && lap.lapTime > 0 && (mode == SessionMode::Qualifying || !lap.first);
}

std::string LapId(const std::string& track, const std::string& session, int lane, int lap)
{
    // Lane 2, lap 15 of session 20240105201500 on club-a gives "club-a/20240105201500/2/15". The
    // session must be unique for the track, or laps of two sessions would share an id.
    return track + "/" + session + "/" + std::to_string(lane) + "/" + std::to_string(lap);
}

std::string LapPayload(const std::string& track, const LeagueSession& session, const LeagueLap& lap)
{
    json j = SessionFields(track, session);
    j["id"] = LapId(track, session.id, lap.lane, lap.lap);
    j["lane"] = lap.lane;
    j["driver"] = Utf8(lap.driver);
    j["lap"] = lap.lap;
    j["time"] = lap.lapTime;
    j["text"] = LapText(lap.lapTime);
    j["penalty"] = lap.penalty;
    j["best"] = lap.best;
    j["recordable"] = LapRecordable(session.mode, lap);
    return Dump(j);
}

std::string SessionPayload(const std::string& track, const LeagueSession& session)
{
    json j = SessionFields(track, session);
    j["started"] = session.started;
    return Dump(j);
}

std::string ResultPayload(const std::string& track, const LeagueSession& session, const LeagueResult& result,
                          const std::string& ended)
{
    json j = SessionFields(track, session);
    j["started"] = session.started;
    j["ended"] = ended;
    j["duration"] = result.duration;
    json rows = json::array();
    // Positions come from the order of the rows alone, counted from 1. Nothing is sorted here and
    // equal results do not share a place.
    int position = 0;
    for (const LeagueResultRow& row : result.rows)
        rows.push_back({{"pos", ++position},
                        {"lane", row.lane},
                        {"driver", Utf8(row.driver)},
                        {"laps", row.laps},
                        {"best", row.best},
                        {"best_text", row.best > 0 ? LapText(row.best) : std::string()},
                        {"mean", row.mean},
                        {"mean_text", row.mean > 0 ? LapText(row.mean) : std::string()}});
    j["rows"] = std::move(rows);
    return Dump(j);
}

std::string StatusPayload(const std::string& track, bool online)
{
    return Dump({{"track", track}, {"online", online}});
}

std::string BestPayload(const std::string& track, const std::string& night, const std::vector<LeagueBestLap>& laps)
{
    json list = json::array();
    // The driver is already UTF-8 here, so it goes in unconverted; a second conversion would
    // garble accented letters.
    for (const LeagueBestLap& lap : laps)
        list.push_back({{"driver", lap.driver},
                        {"time", lap.lapTime},
                        {"text", LapText(lap.lapTime)},
                        {"lane", lap.lane},
                        {"session", lap.session},
                        {"mode", LeagueModeName(lap.mode)}});
    return Dump({{"track", track}, {"night", night}, {"laps", std::move(list)}});
}

bool ReadBestPayload(const std::string& text, std::string* night, std::vector<LeagueBestLap>* laps)
{
    // With exceptions switched off, text that is not JSON gives a discarded value, which fails the
    // object test below. The outer shape is checked before night or laps is written, so text of
    // another shape leaves both as they were.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("night") || !j["night"].is_string() || !j.contains("laps") ||
        !j["laps"].is_array())
        return false;
    *night = j["night"].get<std::string>();
    laps->clear();
    for (const json& lap : j["laps"]) {
        if (!lap.is_object())
            return false;
        // An absent field takes the default given here. The lap's text is not read, because
        // BestPayload makes it again from the time.
        laps->push_back({lap.value("driver", std::string()), lap.value("time", SessionTime{0}), lap.value("lane", 0),
                         lap.value("session", std::string()), ModeOfName(lap.value("mode", std::string()))});
    }
    return true;
}

} // namespace quen
