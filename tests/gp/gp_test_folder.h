// A scratch program folder with a default configuration in memory, for the
// GP file tests.
#pragma once

#include "foundation/atomic_file.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "gp/gp_clock.h"
#include "tests/support/test_configuration.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quen::gp::test {

// Base for tests that work on a real GP file. Each test gets its own folder and a default
// configuration with lanes 1 to 8 active. SetUp only chooses the path file_; the file comes into
// being with the first Store, AddPilots or tested call that writes it.
class GpFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart, the serial the tests
        // within one program.
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("quen_gp_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        OpenDefaultConfiguration();
        LoadColors();
        SetLanes({1, 2, 3, 4, 5, 6, 7, 8});
        file_ = dir_ / "GP_20240315183005.INI";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Active lanes in rotation order; the last leads back to the first.
    static void SetLanes(const std::vector<int>& rotation)
    {
        IniStore& store = ConfigurationStore();
        // The configuration store is shared, so lanes left from an earlier call have to be
        // switched off first. Only 1 to 8 are reset.
        for (int lane = 1; lane <= 8; ++lane) {
            store.Write("slots", "active_" + std::to_string(lane), "0");
            store.Write("slots", "next_" + std::to_string(lane), "0");
        }
        for (std::size_t i = 0; i < rotation.size(); ++i) {
            store.Write("slots", "active_" + std::to_string(rotation[i]), "1");
            store.Write("slots", "next_" + std::to_string(rotation[i]),
                        std::to_string(rotation[(i + 1) % rotation.size()]));
        }
        // Has to come last, as it takes over what was just written to the store.
        LoadLanes();
    }

    IniStore Open() const
    {
        IniStore gp;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // Load is expected to succeed even before the file exists, as AddPilots calls this first.
        EXPECT_TRUE(gp.Load(file_, nullptr));
        return gp;
    }
    void Store(const IniStore& gp) const { ASSERT_TRUE(gp.Save(file_, nullptr)); }
    std::string Bytes() const
    {
        std::string bytes;
        ReadWholeFile(file_, bytes);
        return bytes;
    }
    void AddPilots(int count) const
    {
        IniStore gp = Open();
        for (int n = 1; n <= count; ++n)
            gp.Write("pilots", std::to_string(n), "DRIVER " + std::to_string(n));
        Store(gp);
    }

    // A local date and time, as the clock would give it.
    static TimePoint At(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // Leaves it to mktime to find out whether daylight saving time applies on that date.
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    }

    std::filesystem::path dir_, file_;
};

// Draws that return the numbers given, in turn.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> numbers) : numbers_(std::move(numbers)) {}
    // Starts again from the front when the numbers run out, so the list must not be empty.
    int Below1000() override { return numbers_.at(next_++ % numbers_.size()); }

private:
    std::vector<int> numbers_;
    std::size_t next_ = 0;
};

using Strings = std::vector<std::string>;

} // namespace quen::gp::test
