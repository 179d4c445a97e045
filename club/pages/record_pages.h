// The records pages beside the reports (html/records/ of the program folder):
// records.HTM with the track records, each lane's ten fastest laps and the
// drivers, one driver-<id>.HTM per driver (his sessions, his bests, his
// personal-best progression as an inline SVG chart), and the CSV exports of
// the register and of the records (export/). Read through a connection of
// its own, read only, so it runs beside the database's writer; pages in
// UTF-8, CSV files in Windows-1252, every file written whole or not at all.
#pragma once

#include "club/pages/page_texts.h"
#include "club/sqlite_connection.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quen::club {

inline constexpr const char* kRecordsFolder = "records"; // under html/
inline constexpr const char* kRecordsPage = "records.HTM";
inline constexpr const char* kRegisterCsv = "register.CSV";
inline constexpr const char* kRecordsCsv = "records.CSV";

std::string DriverPageName(std::int64_t driverId); // "driver-<id>.HTM"

class RecordPages {
public:
    // htmlFolder: html/records; exportFolder: export.
    RecordPages(std::filesystem::path database, std::filesystem::path htmlFolder, std::filesystem::path exportFolder,
                PageTexts texts);

    // records.HTM and both CSV files.
    bool WriteRecords(std::string* error);
    bool WriteDriver(std::int64_t driverId, std::string* error);
    // The register's drivers of a session's result.
    std::vector<std::int64_t> DriversOfSession(std::int64_t session, std::string* error);
    // Every driver whose page is not there yet; returns how many were written.
    // cancel set: stops between two pages.
    int WriteMissingDrivers(std::string* error, const std::atomic<bool>* cancel = nullptr);

    const std::filesystem::path& HtmlFolder() const { return htmlFolder_; }

private:
    bool Connect(std::string* error);
    std::string RecordsPage();
    std::string DriverPage(std::int64_t driverId, bool* found);
    std::string RegisterCsv();
    std::string RecordsCsv();
    std::string SessionText(const std::string& mode, const std::string& gpName, const std::string& race,
                            std::int64_t session) const;
    bool Write(const std::filesystem::path& file, const std::string& bytes, std::string* error);

    std::filesystem::path database_, htmlFolder_, exportFolder_;
    PageTexts texts_;
    Connection db_;
};

} // namespace quen::club
