// The report of every session, written from its record when it ends, with
// the session's lap chart beside it: both named for the same moment, the
// race report linking to the chart. Each writer checks its own save_data_
// switch. A file not written is logged and told to the operator.
#pragma once

#include "results/reports/report_files.h"
#include "sessions/session_record.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quen {

class FileProblems;

class SessionReportWriter final : public SessionRecordSink {
public:
    // The lap chart of the session the record ends, named for `now`; none
    // written: an empty outcome.
    using ChartWriter = std::function<ReportOutcome(const SessionRecord& record, const CivilDateTime& now)>;
    // Every report and chart written is handed on (the night's publishing).
    using Publisher = std::function<void(const std::filesystem::path& file)>;

    explicit SessionReportWriter(FileProblems* problems = nullptr) : problems_(problems) {}
    void ChartsWith(ChartWriter chart) { chart_ = std::move(chart); }
    void PublishWith(Publisher publish) { publish_ = std::move(publish); }

    void Keep(const SessionRecord& record) override;

private:
    ReportOutcome Chart(const SessionRecord& record, const CivilDateTime& now);
    // Tells what failed (whatKey: the language key of what it was) and hands
    // on what was written.
    void Done(const ReportOutcome& outcome, std::string_view whatKey);

    FileProblems* problems_;
    ChartWriter chart_;
    Publisher publish_;
};

} // namespace quen
