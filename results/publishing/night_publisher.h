// Publishing during the night: each session's report and chart, handed over
// as the session ends, go to the club's FTP server one after another on a
// thread of its own, so that the next session never waits for the server.
// What could not be published is logged and handed to `failed` (on that
// thread: the program passes it on to its screens' thread).
//
//     NightPublisher night([](const std::string& file, const std::string& error) { ... });
//     night.Publish(publication); // returns at once
#pragma once

#include "results/publishing/ftp_publisher.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quen {

class NightPublisher {
public:
    using Failed = std::function<void(const std::string& file, const std::string& error)>;

    explicit NightPublisher(Failed failed);
    // Ends after the publication under way; those still waiting are logged
    // as not published.
    ~NightPublisher();
    NightPublisher(const NightPublisher&) = delete;
    NightPublisher& operator=(const NightPublisher&) = delete;

    void Publish(FtpPublication publication);
    // Waits until everything handed over was tried (tests).
    void WaitIdle();

private:
    void Run();

    Failed failed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FtpPublication> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_; // last: started once the rest is there
};

// The night's publication of one file from the ftp_ settings, the password
// from ~/.netrc. Read on the caller's thread (the settings are not read on
// the publisher's).
FtpPublication NightPublicationOf(const std::filesystem::path& file);

} // namespace quen
