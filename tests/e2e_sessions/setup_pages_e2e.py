#!/usr/bin/env python3
"""End-to-end set-up pages: the real program on a private X server against the
simulated console, typed on with xdotool, as in session_e2e.py.

    setup_pages_e2e.py lane_off|race_time|usage --program P --sim S --artifacts DIR

lane_off   switches lane 2 off on the lanes page; the next race powers,
           runs and records only the seven other lanes.
race_time  changes time_session_race on the parameters page; the next race
           powers its lanes for that long.
usage      runs a practice, then makes the usage report for today; its
           totals are the seconds of the usage file.
port       starts on a serial port with nothing on it, so F2 is refused;
           the console's port set on the parameters page is opened by the
           next F2, without a restart.
"""
import configparser
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session_e2e import BOX, check, run_scenarios, wait_for  # noqa: E402

SYSTEM = "OPTIONS SYSTEM"
PRINTER = "Quenvarith - printer"


def open_system_page(rig, key, name):
    rig.key("F5")
    wait_for("the system menu", rig.has_keyboard(SYSTEM))
    rig.key(key)
    wait_for(f"the page {name}", rig.has_keyboard(name))


def close_system_page(rig, name):
    rig.key("Escape")
    wait_for(f"the page {name} hidden", rig.has_keyboard(SYSTEM))
    rig.key("Escape")
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"] and rig.focused() == "Quenvarith")


def edit_in_dialog(rig, shot, *entries):
    """ENTER on the selected row, then each entry typed over the selected text and ENTER;
    a screenshot named shot once the first entry is typed."""
    page = rig.focused()
    rig.key("Return")
    wait_for("the edit dialog", lambda: rig.focused() == BOX)
    for i, text in enumerate(entries):
        if text:
            rig.type(text)
        if i == 0:
            rig.screenshot(shot)
        rig.key("Return")
    wait_for("the edit dialog closed", lambda: rig.focused() == page)


def wait_stored(rig, section, key, value):
    """The edit in config.ini: the page saves it once the dialog has closed,
    and the keyboard is back on the page a moment before."""
    wait_for(f"{key}={value} in config.ini", lambda: rig.config()[section].get(key) == value, timeout=10)


def run_race(rig):
    """A stand-alone race, warm-up skipped, until the program is back in the main menu."""
    rig.key("F2")
    wait_for("the race waiting for its start", rig.has_keyboard("RACE - SESSION"))
    rig.key("F11")
    wait_for("the warm-up ready", rig.has_keyboard("RACE - WARMUP"))
    rig.key("F11")
    wait_for("the countdown", rig.has_keyboard("RACE - SESSION"))


def race_finished(rig):
    wait_for("race exit", lambda: "race exit" in rig.log(), timeout=120)
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])


def lane_off(rig):
    open_system_page(rig, "F1", "LANES")
    rig.key("Down")
    edit_in_dialog(rig, "lane_dialog", "0", None, None, None, None)
    wait_stored(rig, "slots", "active_2", "0")
    rig.screenshot("lanes_page")
    close_system_page(rig, "LANES")

    run_race(rig)
    # Every lane of a stand-alone race has its colour name; the lane switched off is not powered.
    active = [1, 3, 4, 5, 6, 7, 8]
    wait_for("the active lanes powered", lambda: rig.status()[0] == active)
    wait_for("a few laps", lambda: min(rig.status()[1][lane - 1] for lane in active) >= 3, interval=0.05)
    rig.screenshot("race_without_lane_2")
    race_finished(rig)
    check(rig.status()[1][1] == 0, f"lane 2's car ran: {rig.status()[1][1]} crossings")
    records = rig.usage_records()
    check(sorted(lane for _, _, lane in records) == [1, 3, 4, 5, 6, 7, 8], f"usage records {records}")
    rows = [row for row in rig.race_report().rows[1:] if len(row) >= 7]
    check(len(rows) == 7, f"race report rows {rows}")
    lanes = rig.color_names()
    check(sorted(lanes[row[6].upper()] for row in rows) == [1, 3, 4, 5, 6, 7, 8], f"race report lanes {rows}")


def parameter_row(rig, key):
    return list(rig.config()["parameters"].keys()).index(key)


def race_time(rig):
    open_system_page(rig, "F2", "PARAMETERS")
    rig.key(*["Down"] * parameter_row(rig, "time_session_race"))
    edit_in_dialog(rig, "parameter_dialog", "12")
    wait_stored(rig, "parameters", "time_session_race", "12")
    rig.screenshot("parameters_page")
    rig.key("F6")  # the list printed from the grid, as edited
    wait_for("the printer page", rig.has_keyboard(PRINTER))
    with open(os.path.join(rig.folder, "printer.txt"), encoding="cp1252", newline="") as f:
        listed = f.read().split("\r\n")
    check(any(line.split() == "Time race session (seconds) 12".split() for line in listed),
          "the parameters listing has no line of time_session_race at 12")
    rig.screenshot("parameters_listing")
    rig.key("Escape")
    wait_for("the parameters page again", rig.has_keyboard("PARAMETERS"))
    close_system_page(rig, "PARAMETERS")

    run_race(rig)
    race_finished(rig)
    records = rig.usage_records()
    check(len(records) == 8 and all(kind == 2 for kind, _, _ in records), f"usage records {records}")
    # Lanes are powered for the session, cut at its end: 12 s of console time, or a
    # little more when a busy machine delays the loop's pass. The console runs
    # only twice real time here: at 20x a pass held back 0.15 s was 3 s more.
    check(all(12 <= amount <= 14 for _, amount, _ in records), f"race seconds {records}, not 12 (was 30)")


def port(rig):
    rig.key("F2")
    wait_for("the refusal", lambda: rig.focused() == BOX)
    rig.screenshot("console_refused")
    rig.key("Return")
    wait_for("the main menu again", rig.has_keyboard("Quenvarith"))
    check(rig.status()[0] == [], "the simulator's relays were touched")

    open_system_page(rig, "F2", "PARAMETERS")
    rig.key(*["Down"] * parameter_row(rig, "comm_port"))
    edit_in_dialog(rig, "port_dialog", rig.link)
    wait_stored(rig, "parameters", "comm_port", rig.link)
    close_system_page(rig, "PARAMETERS")

    run_race(rig)
    check(f"communication changed to rs232 {rig.link}" in rig.log(), "the new port is not in the log")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    race_finished(rig)
    check(len(rig.usage_records()) == 8, f"usage records {rig.usage_records()}")


def usage(rig):
    rig.key("F3")
    wait_for("the practice screen", rig.has_keyboard("PRACTICE"))
    rig.key("plus", "3")
    wait_for("the stint's records", lambda: [k for k, _, _ in rig.usage_records()] == [7, 3, 11])
    rig.key("Escape")
    wait_for("the abandon question", lambda: rig.focused() == BOX)
    rig.key("y")
    # The report is the practice's last work before it waits for ESC.
    wait_for("the practice report", lambda: glob.glob(os.path.join(rig.folder, "html", "practice", "*.HTM")))
    wait_for("the practice screen again", rig.has_keyboard("PRACTICE"))
    rig.key("Escape")
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    seconds = rig.usage_records()[1][1]

    rig.key("F5")
    wait_for("the system menu", rig.has_keyboard(SYSTEM))
    rig.key("F4")
    wait_for("the password prompt", lambda: rig.focused() == BOX)
    rig.type("1234")
    rig.key("Return")
    wait_for("the usage page", rig.has_keyboard("USAGE LANES"))
    rig.screenshot("usage_page")
    rig.key("Return", "Return")
    listing = os.path.join(rig.folder, "printer.txt")

    def lane_3_of_practice_plus():
        """The lane 3 line of the [+] block once the listing is whole (its [C] block written)."""
        if not os.path.exists(listing):
            return None
        with open(listing, encoding="cp1252", newline="") as f:
            lines = f.read().split("\r\n")
        if not any("] [C]" in line for line in lines) or len(lines) < 80:
            return None
        block = next(i for i, line in enumerate(lines) if "] [+]" in line)
        return lines[block + 4]

    lane3 = wait_for("the usage listing", lane_3_of_practice_plus)
    wait_for("the printer page", rig.has_keyboard(PRINTER))
    rig.screenshot("usage_listing")
    rig.key("Next")  # one page down: the practice [+] block
    rig.screenshot("usage_listing_practice")
    totals = configparser.ConfigParser(interpolation=None)
    with open(os.path.join(rig.folder, "rental.ini"), encoding="cp1252") as f:
        totals.read_string(f.read())
    check(totals["practice +"]["3"] == str(seconds), f"rental.ini practice + lane 3 {totals['practice +']['3']}")
    check(totals["on +"]["3"] == "1" and totals["off +"]["3"] == "1", "on/off counts")
    time_text = "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    check(lane3[21:].split() == [time_text, str(seconds // 30), "1", "1"], f"listing lane 3 {lane3!r}")


SCENARIOS = {
    "lane_off": (lane_off, {"time_session_race": "40", "time_session_interval": "160", "save_data_race": "1"},
                 "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7"),
    "race_time": (race_time, {"time_session_race": "30", "time_session_interval": "10"},
                  "3,3,3,3,3,3,3,3", {"speed": 2}),
    "usage": (usage, {"time_session_practice": "30", "save_data_practice": "1"}, "3,3,3,3,3,3,3,3"),
    "port": (port, {"time_session_race": "10", "time_session_interval": "10"}, "3,3,3,3,3,3,3,3",
             {"dead_port": True}),
}


if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS))
