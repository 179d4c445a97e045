/*
 * Opens the club database for one run and takes it down again. The constructor first brings the
 * store up to date from the lap logs and, for a new database, the GP files; only then does it load
 * the records and driver index into memory and create the writer and the page worker. The writer
 * reports each written session to the page worker, so Close stops the writer before it drops the
 * worker, then makes the backup and closes the store.
 */
#include "app/club_night.h"

#include "app/club_adapters.h"
#include "club/gp_import.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/short_date.h"
#include "foundation/text_codec.h"

#include <cstdio>

namespace quen {
namespace {

// The format may take up to six ints, in the order year, month, day, hour, minute, second; a
// shorter one such as "%04d-%02d-%02d" leaves the rest unused.
std::string Stamp(const char* format)
{
    const CivilDateTime now = LocalNow();
    char text[64];
    std::snprintf(text, sizeof text, format, now.date.year, now.date.month, now.date.day, now.hour, now.minute,
                  now.second);
    return text;
}

club::PageTexts PageTextsOfLanguage()
{
    club::PageTexts t;
    t.trackRecords = LanguageText("frase_track_records");
    t.topTen = LanguageText("frase_top_ten_laps");
    t.drivers = LanguageText("word_pilots");
    t.sessions = LanguageText("word_sessions");
    t.bests = LanguageText("frase_personal_bests");
    t.progression = LanguageText("frase_best_progression");
    t.lane = LanguageText("word_slot");
    t.all = LanguageText("word_all");
    t.time = LanguageText("word_time");
    t.driver = LanguageText("word_pilot");
    t.date = LanguageText("word_date");
    t.session = LanguageText("word_session");
    t.position = LanguageText("word_position");
    t.laps = LanguageText("word_laps");
    t.best = LanguageText("word_best");
    t.race = LanguageText("word_race");
    t.qualifying = LanguageText("word_qualifying");
    t.practice = LanguageText("word_practice");
    return t;
}

} // namespace

ClubNight::ClubNight(const std::filesystem::path& folder, const club::Progress& progress) : folder_(folder)
{
    const club::OpenOutcome opened = store_.Open(folder / club::kDatabaseName, Stamp("%04d%02d%02d-%02d%02d%02d"));
    switch (opened.state) {
    case club::OpenState::Opened:
    case club::OpenState::Created: break;
    case club::OpenState::NewerSchema:
        notice_ = LanguageText("frase_club_newer");
        LogEvent("club.db not opened: schema " + std::to_string(opened.fileVersion) + " is newer than this program's");
        break;
    case club::OpenState::Replaced:
        notice_ = LanguageText("frase_club_damaged") + " " + Utf8ToCp1252(opened.movedTo.filename().string());
        LogEvent("club.db damaged (" + opened.error + "): set aside as " + opened.movedTo.filename().string());
        break;
    case club::OpenState::Failed:
        notice_ = LanguageText("frase_club_unusable") + ": " + Utf8ToCp1252(opened.error);
        LogEvent("club.db not opened: " + opened.error);
        break;
    }
    // The store decides, not the state above: when it is not open, writer_ and pages_ stay null
    // and neither book_ nor drivers_ is loaded.
    if (!store_.IsOpen())
        return;
    std::string error;
    const int added = store_.ImportLapLogs(folder / "laps", IsRegisterDriver, &error, progress);
    if (added > 0)
        LogEvent("club.db: " + std::to_string(added) + " laps added from the lap logs");
    if (!error.empty())
        LogEvent("club.db: lap logs not added: " + error);
    // A new database (the first, or one started after a damaged file) also
    // learns the championship sessions whose lap logs are gone.
    if (opened.state == club::OpenState::Created || opened.state == club::OpenState::Replaced) {
        // The text is reused: a lap log error left in it would be logged again as a GP file error.
        error.clear();
        const int sessions = club::ImportGpFiles(store_, folder, IsRegisterDriver, &error, progress);
        if (sessions > 0)
            LogEvent("club.db: " + std::to_string(sessions) + " sessions added from the GP files");
        if (!error.empty())
            LogEvent("club.db: GP files not added: " + error);
    }
    // Loaded after both imports, so that the laps and drivers they added are in memory from the
    // start.
    book_.Load(store_.Records());
    drivers_.Load(store_.Register());
    writer_ = std::make_unique<club::ClubWriter>(store_, IsRegisterDriver,
                                                 [] { return Stamp("%04d-%02d-%02d %02d:%02d:%02d"); });
    writer_->FeedIndex(&drivers_);
    // The records pages on a thread of their own, rewritten after each session.
    club::RecordPages pages(folder / club::kDatabaseName, folder / "html" / club::kRecordsFolder, folder / "export",
                            PageTextsOfLanguage());
    // The callback uses problemMutex_ and pageProblem_, so the worker has to go before these
    // members do; the destructor sees to that by calling Close.
    pages_ = std::make_unique<club::PageWorker>(std::move(pages), [this](const std::string& error) {
        LogEvent("club.db: records page not written: " + error);
        std::lock_guard lock(problemMutex_);
        pageProblem_ = error;
    });
    // Hooked up only now because the callback uses pages_ without a null check.
    writer_->OnSessionWritten([this](std::int64_t session) { pages_->SessionWritten(session); });
}

std::filesystem::path ClubNight::RecordsPage() const
{
    return folder_ / "html" / club::kRecordsFolder / club::kRecordsPage;
}

std::string ClubNight::PageProblem() const
{
    std::lock_guard lock(problemMutex_);
    // The copy is made while the lock is still held, since the worker's callback may be assigning
    // the text.
    return pageProblem_;
}

void ClubNight::Close()
{
    if (closed_)
        return;
    // Set before the work: the shutdown, the end of main and the destructor each call Close, and
    // only the first may act.
    closed_ = true;
    // Stopped but not destroyed, because ClubFeed keeps the plain pointer it got from Writer().
    if (writer_)
        writer_->Stop();
    // Its reading connection goes first: club.db is then closed whole.
    pages_.reset();
    if (!store_.IsOpen())
        return;
    std::string error;
    // The copy is taken while the store is still open; if it fails, that is logged and the store
    // is closed all the same.
    if (!store_.Backup(folder_ / club::kBackupFolder, Stamp("%04d-%02d-%02d"), &error))
        LogEvent("club.db: backup not made: " + error);
    store_.Close();
}

} // namespace quen
