// What the live-timing server sends: the snapshot of a session as JSON and
// the pages that show it. Built on the server's thread, no sockets; every
// text that comes in Windows-1252 goes out in UTF-8.
//
// The snapshot (one WebSocket message, and /snapshot.json; README lists
// every field):
//   {"seq":7,"club":"CLUB","mode":"race","gp":"","race":"","session":0,
//    "sessions":0,"state":13,"status":"Running","title":"RACE - SESSION",
//    "clock":"00:02:31","record":"","lanes":[{"pos":1,"lane":3,
//    "color":"#ff0000","driver":"RED","laps":12,"gap":"","last":"04.3210",
//    "best":"04.1000","penalties":0,"remaining":null,"marks":[]}],
//    "total":[],"ranking":[],"next":[]}
// lanes are in the order of the session screen; gap is "+laps" behind the
// leader in a race and empty otherwise.
#pragma once

#include "sessions/session_outputs.h"

#include <cstdint>
#include <string>

namespace quen {

std::string SnapshotJson(const LiveSnapshot& snapshot, std::uint64_t seq);

// A JSON string literal (quotes included) of a Windows-1252 text.
std::string JsonString(std::string_view cp1252);

} // namespace quen
