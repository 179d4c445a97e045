// The system menu's F8: the club's records page in the report viewer (F10
// there publishes it like any report); a page that could not be written is
// told with the reason.
#pragma once

namespace quen {

class ClubNight;
class SystemMenuPage;

void PlugRecordsEntry(SystemMenuPage& systemMenu, const ClubNight& club);

} // namespace quen
