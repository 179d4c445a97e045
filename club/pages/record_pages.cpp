/*
 * Reads the club database and writes the records page, the driver pages and two CSV exports. The
 * writing methods connect on first use, build the whole text inside a transaction and end it
 * before touching a file, so slow disk work does not hold the database. Texts are handled as
 * UTF-8, escaped on their way into a page and turned into Windows-1252 for the exports. All reads
 * share the one connection db_ without a lock, so calls must not overlap.
 */
#include "club/pages/record_pages.h"

#include "club/pages/best_chart.h"
#include "club/pages/html_text.h"
#include "foundation/atomic_file.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <climits>

namespace quen::club {
namespace {

namespace fs = std::filesystem;

// The lanes that get a top-ten table. Lane 0 in the records table is no lane of its own but the
// best over all of them.
constexpr int kLanes = 8;
constexpr int kTopLaps = 10;

std::string Time(std::int64_t t)
{
    return FormatLapTime(static_cast<std::int32_t>(std::clamp<std::int64_t>(t, 0, INT32_MAX)));
}

// The page's frame: its own styles, no script, UTF-8.
class Page {
public:
    // Leaves the body open; Finish closes it. The title goes in twice, escaped both times.
    explicit Page(const std::string& titleUtf8)
    {
        text_ = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                HtmlText(titleUtf8) +
                "</title>\n<style>body{font-family:sans-serif}table{border-collapse:collapse;margin-bottom:1em}"
                "th,td{border:1px solid #999;padding:2px 8px}th{background:#4682b4;color:#fff}"
                "td.n{text-align:right}</style>\n</head>\n<body>\n<h1>" +
                HtmlText(titleUtf8) + "</h1>\n";
    }
    void Heading(const std::string& utf8) { text_ += "<h2>" + HtmlText(utf8) + "</h2>\n"; }
    // Opens a table that the caller must close with EndTable after its rows.
    void Head(const std::vector<std::string>& utf8Cells)
    {
        text_ += "<table>\n<tr>";
        for (const std::string& c : utf8Cells)
            text_ += "<th>" + HtmlText(c) + "</th>";
        text_ += "</tr>\n";
    }
    // Cells already escaped (a link, a number).
    void Row(const std::vector<std::string>& markup)
    {
        text_ += "<tr>";
        for (const std::string& c : markup)
            text_ += "<td>" + c + "</td>";
        text_ += "</tr>\n";
    }
    void EndTable() { text_ += "</table>\n"; }
    // Appended as it stands, so the caller must have escaped any text in it.
    void Markup(const std::string& markup) { text_ += markup; }
    std::string Finish() { return text_ + "</body>\n</html>\n"; }

private:
    std::string text_;
};

// The address is escaped too: HtmlText turns quotes into entities, so the value cannot end the
// attribute early.
std::string Link(const std::string& href, const std::string& utf8Text)
{
    return "<a href=\"" + HtmlText(href) + "\">" + HtmlText(utf8Text) + "</a>";
}

} // namespace

// Made from the id alone, so no character of a driver's name reaches the file system. The links on
// the records page and the check for missing pages depend on this same name.
std::string DriverPageName(std::int64_t driverId) { return "driver-" + std::to_string(driverId) + ".HTM"; }

// Converts each word in place, once. A word added to PageTexts must join this list, or its
// accented letters would reach the pages as Windows-1252 bytes.
RecordPages::RecordPages(fs::path database, fs::path htmlFolder, fs::path exportFolder, PageTexts texts)
    : database_(std::move(database)), htmlFolder_(std::move(htmlFolder)), exportFolder_(std::move(exportFolder)),
      texts_(std::move(texts))
{
    // The texts come from the language table; the pages are UTF-8.
    for (std::string* t :
         {&texts_.trackRecords, &texts_.topTen, &texts_.drivers, &texts_.sessions, &texts_.bests, &texts_.progression,
          &texts_.lane, &texts_.all, &texts_.time, &texts_.driver, &texts_.date, &texts_.session, &texts_.position,
          &texts_.laps, &texts_.best, &texts_.race, &texts_.qualifying, &texts_.practice, &texts_.none})
        *t = Cp1252ToUtf8(*t);
}

// The connection stays open for later calls; while it is not open, each call tries again.
bool RecordPages::Connect(std::string* error) { return db_.IsOpen() || db_.Open(database_, true, error); }

// The folder is made when needed, so the first page can go into a new place. error is written
// through without a test and must not be null.
bool RecordPages::Write(const fs::path& file, const std::string& bytes, std::string* error)
{
    std::error_code ec;
    if (!CreateFolders(file.parent_path(), ec)) {
        *error = file.parent_path().string() + ": " + ec.message();
        return false;
    }
    return WriteFileAtomically(file, bytes, error);
}

std::string RecordPages::SessionText(const std::string& mode, const std::string& gpName, const std::string& race,
                                     std::int64_t session) const
{
    // Any mode but the two named reads as a race. A race session 1 of race "2" in "Cup" gives "Cup
    // - Race 2.1", qualifying run 3 gives "Cup - Qualifying.3"; without a GP name only the mode's
    // word is left.
    std::string text = mode == "qualifying" ? texts_.qualifying : mode == "practice" ? texts_.practice : texts_.race;
    if (!gpName.empty())
        text = gpName + " - " + text + (race.empty() ? "" : " " + race) +
               (session > 0 ? "." + std::to_string(session) : "");
    return text;
}

std::string RecordPages::RecordsPage()
{
    Page page(texts_.trackRecords);
    page.Head({texts_.lane, texts_.time, texts_.driver, texts_.date, texts_.session});
    // Driver id 0 marks the track's own records. The left join keeps a record in the list even
    // when its session is not found, and lane 0, all lanes, sorts first.
    Statement records(db_, "SELECT r.lane, r.lap_time, r.holder, r.set_at, s.mode, s.gp_name, s.race, s.session"
                           " FROM records r LEFT JOIN sessions s ON s.id = r.session_id"
                           " WHERE r.driver_id = 0 ORDER BY r.lane");
    while (records.Step()) {
        const std::int64_t lane = records.Number(0);
        const std::string holder = records.Text(2);
        page.Row({HtmlText(lane == 0 ? texts_.all : std::to_string(lane)), Time(records.Number(1)),
                  HtmlText(holder.empty() ? texts_.none : holder), HtmlText(records.Text(3)),
                  HtmlText(SessionText(records.Text(4), records.Text(5), records.Text(6), records.Number(7)))});
    }
    page.EndTable();

    // Prepared once and run for each lane with new values. Equal times are ranked by the earlier
    // session, then the earlier lap, so the places do not change from one writing to the next. A
    // lap without a driver is kept with an empty name.
    Statement fastest(db_, "SELECT l.lap_time, coalesce(d.name, ''), s.started, l.lap"
                           " FROM laps l JOIN sessions s ON s.id = l.session_id"
                           " LEFT JOIN drivers d ON d.id = l.driver_id"
                           " WHERE l.lane = ?1 AND l.recordable = 1 AND l.lap_time > 0"
                           " ORDER BY l.lap_time, l.session_id, l.lap LIMIT ?2");
    for (int lane = 1; lane <= kLanes; ++lane) {
        fastest.Bind(1, lane).Bind(2, kTopLaps);
        int place = 0;
        while (fastest.Step()) {
            // The heading waits for the first lap, so a lane without laps leaves no empty table.
            // For the same reason place decides below whether there is a table to close.
            if (place == 0) {
                page.Heading(texts_.topTen + " - " + texts_.lane + " " + std::to_string(lane));
                page.Head({"#", texts_.time, texts_.driver, texts_.date});
            }
            const std::string driver = fastest.Text(1);
            page.Row({std::to_string(++place), Time(fastest.Number(0)), HtmlText(driver.empty() ? texts_.none : driver),
                      HtmlText(fastest.Text(2))});
        }
        // The statement has run to its end or its limit; it is reset here before the next lane's
        // values are bound.
        fastest.Reset();
        if (place > 0)
            page.EndTable();
    }

    page.Heading(texts_.drivers);
    page.Head({texts_.driver, texts_.best, texts_.date});
    // A driver's best over all lanes is his record at lane 0. Drivers without one still get a row,
    // with a null time that is shown as none, and the id settles the order of those last seen at
    // the same moment.
    Statement drivers(db_, "SELECT d.id, d.name, d.last_seen, r.lap_time FROM drivers d"
                           " LEFT JOIN records r ON r.driver_id = d.id AND r.lane = 0"
                           " ORDER BY d.last_seen DESC, d.id DESC");
    while (drivers.Step())
        page.Row({Link("./" + DriverPageName(drivers.Number(0)), drivers.Text(1)),
                  drivers.IsNull(3) ? HtmlText(texts_.none) : Time(drivers.Number(3)), HtmlText(drivers.Text(2))});
    page.EndTable();
    return page.Finish();
}

std::string RecordPages::DriverPage(std::int64_t driverId, bool* found)
{
    Statement name(db_, "SELECT name FROM drivers WHERE id = ?1");
    name.Bind(1, driverId);
    *found = name.Step();
    // No such driver: the text is empty and found tells the caller not to write it.
    if (!*found)
        return "";
    Page page(name.Text(0));
    page.Markup("<p>" + Link("./" + std::string(kRecordsPage), texts_.trackRecords) + "</p>\n");

    page.Heading(texts_.bests);
    page.Head({texts_.lane, texts_.time, texts_.date, texts_.session});
    Statement bests(db_, "SELECT r.lane, r.lap_time, r.set_at, s.mode, s.gp_name, s.race, s.session FROM records r"
                         " LEFT JOIN sessions s ON s.id = r.session_id WHERE r.driver_id = ?1 ORDER BY r.lane");
    bests.Bind(1, driverId);
    while (bests.Step()) {
        const std::int64_t lane = bests.Number(0);
        page.Row({HtmlText(lane == 0 ? texts_.all : std::to_string(lane)), Time(bests.Number(1)),
                  HtmlText(bests.Text(2)),
                  HtmlText(SessionText(bests.Text(3), bests.Text(4), bests.Text(5), bests.Number(6)))});
    }
    page.EndTable();

    std::vector<BestPoint> laps;
    // Improvements compares each lap with the best before it, so the laps must come in the order
    // they were driven; session id and lap number give that order.
    Statement progression(db_, "SELECT s.started, l.lap_time FROM laps l JOIN sessions s ON s.id = l.session_id"
                               " WHERE l.driver_id = ?1 AND l.recordable = 1 AND l.lap_time > 0"
                               " ORDER BY l.session_id, l.lap");
    progression.Bind(1, driverId);
    while (progression.Step())
        laps.push_back({progression.Text(0), progression.Number(1)});
    const std::string chart = BestChartSvg(Improvements(laps));
    // No recordable lap means no chart, and then no heading either.
    if (!chart.empty()) {
        page.Heading(texts_.progression);
        page.Markup(chart);
    }

    page.Heading(texts_.sessions);
    page.Head({texts_.date, texts_.session, texts_.lane, texts_.position, texts_.laps, texts_.best});
    // One row per result, so a driver who has results on two lanes of a session is listed twice
    // for it. A best of 0 is shown as none.
    Statement sessions(db_, "SELECT s.started, s.mode, s.gp_name, s.race, s.session, r.lane, r.position, r.laps, r.best"
                            " FROM results r JOIN sessions s ON s.id = r.session_id WHERE r.driver_id = ?1"
                            " ORDER BY s.started DESC, s.id DESC");
    sessions.Bind(1, driverId);
    while (sessions.Step())
        page.Row({HtmlText(sessions.Text(0)),
                  HtmlText(SessionText(sessions.Text(1), sessions.Text(2), sessions.Text(3), sessions.Number(4))),
                  std::to_string(sessions.Number(5)), std::to_string(sessions.Number(6)),
                  std::to_string(sessions.Number(7)), sessions.Number(8) > 0 ? Time(sessions.Number(8)) : texts_.none});
    page.EndTable();
    return page.Finish();
}

std::string RecordPages::RegisterCsv()
{
    std::string csv = "name,first_seen,last_seen,sessions,best_lap,best_lap_text\r\n";
    Statement q(db_, "SELECT d.name, d.first_seen, d.last_seen,"
                     " (SELECT count(*) FROM results WHERE driver_id = d.id), r.lap_time"
                     " FROM drivers d LEFT JOIN records r ON r.driver_id = d.id AND r.lane = 0"
                     " ORDER BY d.last_seen DESC, d.id DESC");
    while (q.Step()) {
        // Without a best the last two fields stay empty but their commas remain, so every line has
        // the six columns of the heading.
        const bool best = !q.IsNull(4);
        csv += CsvField(Utf8ToCp1252(q.Text(0))) + "," + q.Text(1) + "," + q.Text(2) + "," +
               std::to_string(q.Number(3)) + "," + (best ? std::to_string(q.Number(4)) : "") + "," +
               (best ? Time(q.Number(4)) : "") + "\r\n";
    }
    return csv;
}

std::string RecordPages::RecordsCsv()
{
    std::string csv = "record,driver,lane,lap_time,lap_time_text,holder,set_at,session\r\n";
    // The comparison in the ordering is 0 for track records and 1 for personal ones, which puts
    // the track's first. The join leaves the driver's name empty for track records, whose holder
    // has a column of its own.
    Statement q(db_, "SELECT r.driver_id, coalesce(d.name, ''), r.lane, r.lap_time, r.holder, r.set_at, r.session_id"
                     " FROM records r LEFT JOIN drivers d ON d.id = r.driver_id AND r.driver_id <> 0"
                     " ORDER BY r.driver_id <> 0, d.name, r.lane");
    while (q.Step())
        csv += std::string(q.Number(0) == 0 ? "track" : "personal") + "," + CsvField(Utf8ToCp1252(q.Text(1))) + "," +
               std::to_string(q.Number(2)) + "," + std::to_string(q.Number(3)) + "," + Time(q.Number(3)) + "," +
               CsvField(Utf8ToCp1252(q.Text(4))) + "," + q.Text(5) + "," + std::to_string(q.Number(6)) + "\r\n";
    return csv;
}

bool RecordPages::WriteRecords(std::string* error)
{
    if (!Connect(error))
        return false;
    // One read transaction: the page and the files agree with each other.
    if (!db_.Execute("BEGIN", error))
        return false;
    const std::string page = RecordsPage(), registerCsv = RegisterCsv(), recordsCsv = RecordsCsv();
    // Nothing was changed, so this only ends the read and its result does not matter. The three
    // texts are complete in memory by now.
    db_.Execute("COMMIT", nullptr);
    // Stops at the first file that fails, which keeps that file's reason in error; the files after
    // it are not tried.
    return Write(htmlFolder_ / kRecordsPage, page, error) && Write(exportFolder_ / kRegisterCsv, registerCsv, error) &&
           Write(exportFolder_ / kRecordsCsv, recordsCsv, error);
}

bool RecordPages::WriteDriver(std::int64_t driverId, std::string* error)
{
    // The page takes several queries; inside one transaction they see the same state, so a session
    // committed meanwhile cannot show in one table and be absent from another.
    if (!Connect(error) || !db_.Execute("BEGIN", error))
        return false;
    bool found = false;
    const std::string page = DriverPage(driverId, &found);
    // Ended before found is tested, so neither way out leaves a transaction open on the shared
    // connection.
    db_.Execute("COMMIT", nullptr);
    if (!found) {
        *error = "no driver " + std::to_string(driverId);
        return false;
    }
    return Write(htmlFolder_ / DriverPageName(driverId), page, error);
}

std::vector<std::int64_t> RecordPages::DriversOfSession(std::int64_t session, std::string* error)
{
    std::vector<std::int64_t> ids;
    if (!Connect(error))
        return ids;
    // A result without a driver has no page to renew, and a driver with several lanes in the
    // session is wanted once.
    Statement q(db_, "SELECT DISTINCT driver_id FROM results WHERE session_id = ?1 AND driver_id IS NOT NULL");
    q.Bind(1, session);
    while (q.Step())
        ids.push_back(q.Number(0));
    return ids;
}

int RecordPages::WriteMissingDrivers(std::string* error, const std::atomic<bool>* cancel)
{
    if (!Connect(error))
        return 0;
    // The ids are collected first and the statement is gone at the end of the block, before
    // WriteDriver begins transactions on the same connection.
    std::vector<std::int64_t> missing;
    {
        Statement q(db_, "SELECT id FROM drivers ORDER BY id");
        // With an error code exists does not throw but answers false, so a page that cannot be
        // checked is written again.
        std::error_code ec;
        while (q.Step())
            if (!fs::exists(htmlFolder_ / DriverPageName(q.Number(0)), ec))
                missing.push_back(q.Number(0));
    }
    int written = 0;
    for (std::int64_t id : missing) {
        // Asked between pages, so a page already begun is finished. Pages left out are still
        // missing from the folder, and a later call finds them again.
        if (cancel && cancel->load())
            return written;
        // The first failure ends the pass with its reason in error; the number returned counts the
        // pages written before it.
        if (!WriteDriver(id, error))
            return written;
        ++written;
    }
    return written;
}

} // namespace quen::club
