// The session reports drawn from a session's record: the race's
// classification with its length, the qualifying run with its laps, the
// practice's lanes with their last four laps. What the report is of comes
// from the record's identity: a championship's session names its GP (and
// race and session), a stand-alone one names nothing.
#pragma once

#include "results/reports/session_reports.h"
#include "sessions/session_record.h"

namespace quen {

ReportSubject ReportSubjectOf(const SessionRecord& record);
RaceReport RaceReportOf(const SessionRecord& record);
QualifyingReport QualifyingReportOf(const SessionRecord& record);
PracticeReport PracticeReportOf(const SessionRecord& record);

} // namespace quen
