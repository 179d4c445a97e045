// The lane-usage file rental.dat: fixed records of 24 bytes, no header,
// little-endian integers. Every event of lane use is appended the moment it
// happens and reaches the disk before the call returns.
#pragma once

#include "foundation/unique_fd.h"
#include "foundation/usage_kinds.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

inline constexpr std::size_t kUsageRecordSize = 24;
inline constexpr std::size_t kUsageDateBytes = 10;

struct UsageRecord {
    std::string date; // short date text, at most 10 bytes
    std::int32_t kind = 0;
    std::int32_t amount = 0;
    std::int32_t lane = 0;
    friend bool operator==(const UsageRecord&, const UsageRecord&) = default;
};

// The 24 bytes of a record, and back. A date text is cut to 10 bytes.
std::string EncodeUsageRecord(const UsageRecord& record);
void EncodeUsageRecordInto(const UsageRecord& record, char* bytes); // 24 bytes at 'bytes'
UsageRecord DecodeUsageRecord(std::string_view bytes);

class UsageFile {
public:
    UsageFile() = default;
    UsageFile(const UsageFile&) = delete;
    UsageFile& operator=(const UsageFile&) = delete;
    ~UsageFile();

    // Opens for reading and writing, creating the file empty when missing;
    // the position is the first record.
    bool Open(const std::filesystem::path& file, std::string* error);
    void Close();
    bool IsOpen() const { return fd_.Valid(); }
    const std::filesystem::path& File() const { return file_; }

    // Writes one record after the last whole record, flushed and synced.
    bool Append(const UsageRecord& record, std::string* error = nullptr);
    // Several records in one write and one sync.
    bool AppendAll(const std::vector<UsageRecord>& records, std::string* error = nullptr);
    void Rewind() { position_ = 0; }
    // Reads the record at the position and advances; false at the end.
    bool Read(UsageRecord& record);
    // The record at 'index' whatever the position; false past the last one.
    bool ReadAt(std::size_t index, UsageRecord& record) const;
    // Reads up to 'count' whole records from the position into 'bytes', 24
    // bytes each, and advances: fewer at the end, none at the end or on a
    // read error (AtEnd() tells which).
    std::size_t ReadBlock(std::string& bytes, std::size_t count);
    bool AtEnd() const;
    std::size_t RecordCount() const;

private:
    UniqueFd fd_;
    std::filesystem::path file_;
    std::size_t position_ = 0; // record index
};

// The program's open usage file, kept from start-up to exit.
UsageFile& Usage();

// rental.dat of the program folder.
std::filesystem::path UsageFilePath();
bool OpenUsageFile(std::string* error = nullptr);
void CloseUsageFile();
// Failures are written to the event log as well.
bool AppendUsageRecord(std::string_view dateText, std::int32_t kind, std::int32_t amount, std::int32_t lane,
                       std::string* error = nullptr);
void RewindUsageFile();
bool ReadUsageRecord(UsageRecord& record);
bool UsageFileAtEnd();

} // namespace quen
