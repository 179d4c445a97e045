/*
 * Runs a queue of FTP uploads on one worker thread. Publish appends an entry and wakes Run, which
 * takes the front one, sends it with the mutex released and reports the outcome. The mutex guards
 * the queue and both flags; one condition variable serves the worker and WaitIdle, hence
 * notify_all throughout.
 */
#include "results/publishing/night_publisher.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"

#include <cstdlib>

namespace quen {

NightPublisher::NightPublisher(Failed failed) : failed_(std::move(failed)), worker_([this] { Run(); }) {}

NightPublisher::~NightPublisher()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    // The worker has been joined, so the queue is read here without the lock.
    for (const FtpPublication& left : waiting_)
        LogEvent("report not published: " + Utf8ToCp1252(left.file.filename().string()) + ": the program ended");
}

void NightPublisher::Publish(FtpPublication publication)
{
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(publication));
    }
    changed_.notify_all();
}

void NightPublisher::WaitIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void NightPublisher::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Tested before the queue is touched, so that entries still waiting stay there for the
        // destructor to log.
        if (stopping_)
            return;
        FtpPublication publication = std::move(waiting_.front());
        waiting_.pop_front();
        // Set under the same lock as the pop; otherwise WaitIdle could find the queue empty and
        // return during the upload.
        busy_ = true;
        lock.unlock();
        const FtpOutcome outcome = PublishByFtp(publication);
        // The log names the server, the user and the folder; never a password.
        const std::string file = Utf8ToCp1252(publication.file.filename().string());
        const std::string where = publication.user + "@" + publication.host + ":" + std::to_string(publication.port) +
                                  "/" + Trim(publication.folder) + (outcome.overTls ? " (TLS)" : " (plain FTP)");
        if (outcome.published) {
            LogEvent("report published: " + file + " to " + where);
        } else {
            LogEvent("report not published: " + file + " to " + where + ": " + outcome.error);
            // Called without the lock, so it may call Publish, but not WaitIdle: busy_ is still
            // true.
            if (failed_)
                failed_(file, outcome.error);
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

FtpPublication NightPublicationOf(const std::filesystem::path& file)
{
    FtpPublication p;
    p.host = GetParameter("ftp_host");
    // Unusable port text gives 0, outside the valid range, not the default 21.
    p.port = FtpPortOfText(GetParameter("ftp_port")).value_or(0);
    p.folder = GetParameter("ftp_path");
    p.user = GetParameter("ftp_user");
    p.file = file;
    p.tls = FtpTlsOfText(GetParameter("ftp_tls"));
    const char* home = std::getenv("HOME");
    // Never left empty, since an empty netrc would select the password field, which is not filled
    // here.
    p.netrc = std::filesystem::path(home && *home ? home : "/nonexistent") / ".netrc";
    return p;
}

} // namespace quen
