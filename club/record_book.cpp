/*
 * Keeps best lap times in arrays indexed by lane, slot 0 holding the best over every lane: one
 * array for the track, one per driver key. Load replaces them from stored records; Count then
 * lowers them lap by lap and reports what was beaten. Zero means no time yet, so times of zero or
 * less are turned away.
 */
#include "club/record_book.h"

#include "club/driver_key.h"

namespace quen::club {

void RecordBook::Load(const std::vector<Record>& records)
{
    track_ = {};
    personal_.clear();
    for (const Record& r : records) {
        if (r.lane < 0 || r.lane > 8 || r.lapTime <= 0)
            continue;
        Bests& bests = r.driver.empty() ? track_ : personal_[DriverKey(r.driver)];
        bests[r.lane] = r.lapTime;
    }
}

bool RecordBook::Improve(std::int64_t& best, std::int64_t lap, bool* news)
{
    // An equal time improves nothing: against a best of 8500, 8500 returns false and 8499 is news.
    if (best != 0 && lap >= best)
        return false;
    *news = best != 0;
    best = lap;
    return true;
}

RecordNews RecordBook::Count(int lane, const std::string& driver, std::int64_t lapTime)
{
    RecordNews news;
    if (lane < 1 || lane > 8 || lapTime <= 0)
        return news;
    Improve(track_[0], lapTime, &news.trackRecord);
    Improve(track_[lane], lapTime, &news.laneRecord);
    const std::string key = DriverKey(driver);
    if (!key.empty()) {
        Bests& mine = personal_[key];
        Improve(mine[0], lapTime, &news.personalBest);
        Improve(mine[lane], lapTime, &news.personalLaneBest);
    }
    return news;
}

std::int64_t RecordBook::TrackBest(int lane) const { return lane >= 0 && lane <= 8 ? track_[lane] : 0; }

std::int64_t RecordBook::PersonalBest(const std::string& driver, int lane) const
{
    auto it = personal_.find(DriverKey(driver));
    return it != personal_.end() && lane >= 0 && lane <= 8 ? it->second[lane] : 0;
}

} // namespace quen::club
