// Reads back the events written to the day's log by the code under test.
#pragma once

#include <string>
#include <vector>

namespace quen::test {

// Opens a log in a fresh temporary folder (once per process).
void EnsureTestLog();
// Every event logged so far, without the time stamps.
std::vector<std::string> LoggedEvents();
// The events logged after the first `from` ones.
std::vector<std::string> EventsSince(std::size_t from);

} // namespace quen::test
