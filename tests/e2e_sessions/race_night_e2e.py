#!/usr/bin/env python3
"""End-to-end race nights: the real program against the simulated console on
a pseudo-terminal, as in session_e2e.py, with the console clock at real time.
Each scenario compares the laps of the program's lap log with the crossings
the simulator counted.

    race_night_e2e.py SCENARIO --program P --sim S --artifacts DIR

abandon_box   a race with the abandon question held open 15 s, answered no
names_box     the names window held open 15 s during the countdown
time_prompt   a practice with the programmed-end prompt open 5 s
silent        the console silenced 12 s mid-race
sigterm       SIGTERM during a practice with four lanes running
sim_restart   the simulator killed mid-race, a new one on the same link 5 s
              later; then ESC and Y leave a session while the console is gone
"""
import csv
import glob
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session_e2e import BOX, check, run_scenarios, wait_for  # noqa: E402

LAPS = [3.0, 3.2, 3.4, 3.6, 3.8, 4.0, 4.2, 4.4]
SPREAD = 0.2  # the simulator's default: each lap is T +/- 0.2 s
# A latched pass carries the time the program reads it, and on a busy
# machine one read may come a loop pass or two later than the next: a lap
# may show that much shorter than the car drove it. A pass held over a
# silence and stamped at the console's return would take seconds off.
READ_LATE = 0.25
AUTO_LAPS = ",".join(str(t) for t in LAPS)
AFTER_SESSION = 21  # the session state after the stop, where ESC leaves


def lap_log(rig):
    """lane -> lap times in seconds, from the lap logs of the program folder."""
    laps = {}
    for path in sorted(glob.glob(os.path.join(rig.folder, "laps", "*.CSV"))):
        with open(path, encoding="cp1252", newline="") as f:
            for row in csv.DictReader(f):
                laps.setdefault(int(row["lane"]), []).append(int(row["lap_time"]) / 10000.0)
    return laps


def check_laps(rig, crossings, lanes, slack=0):
    """Every crossing but the first of each lane is a lap, none shorter than
    the simulator ever laps that lane but for a late read (give or take
    `slack` crossings when a console was killed: one it latched but nobody
    read is lost with it)."""
    laps = lap_log(rig)
    for lane in lanes:
        got = laps.get(lane, [])
        expected = crossings[lane - 1] - 1
        check(abs(len(got) - expected) <= slack, f"lane {lane}: {len(got)} laps, {crossings[lane - 1]} crossings")
        fastest = LAPS[lane - 1] - SPREAD
        check(not got or min(got) >= fastest - READ_LATE,
              f"lane {lane}: best {min(got):.4f} s, the simulator's fastest {fastest:.2f} s")


def start_race(rig):
    rig.key("F2")
    wait_for("the race waiting for its start", rig.has_keyboard("RACE - SESSION"))
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))


def open_box(rig, *keys):
    shown = rig.window_count()
    rig.key(*keys)
    wait_for("the box", lambda: rig.window_count() > shown)
    wait_for("the box has the keyboard", rig.has_keyboard(BOX))


def end_of_race(rig):
    wait_for("race exit", lambda: "race exit" in rig.log(), timeout=90)
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    relays, crossings = rig.status()
    check(relays == [], f"relays left on: {relays}")
    return crossings


def abandon_box(rig):
    start_race(rig)
    wait_for("a few laps", lambda: min(rig.status()[1]) >= 3, interval=0.2)
    open_box(rig, "Escape")
    time.sleep(15)
    rig.screenshot("abandon_box_open")
    rig.key("n")
    check_laps(rig, end_of_race(rig), range(1, 9))


def names_box(rig):
    rig.key("F2")
    wait_for("the countdown", rig.has_keyboard("RACE - SESSION"))
    open_box(rig, "alt+n")
    time.sleep(15)
    rig.key("Escape")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)), timeout=30)
    check_laps(rig, end_of_race(rig), range(1, 9))


def time_prompt(rig):
    rig.key("F3")
    wait_for("the practice screen", rig.has_keyboard("PRACTICE"))
    wait_for("the practice running", lambda: "practice enter" in rig.log())
    rig.key("plus", "x")
    wait_for("every lane powered", lambda: rig.status()[0] == list(range(1, 9)))
    wait_for("a few laps", lambda: min(rig.status()[1]) >= 2, interval=0.2)
    open_box(rig, "alt+p")
    time.sleep(5)
    rig.key("Escape")
    wait_for("every lane's time run out", lambda: rig.status()[0] == [], timeout=60)
    crossings = rig.status()[1]
    open_box(rig, "Escape")
    rig.key("y")
    wait_for("the practice report", lambda: glob.glob(os.path.join(rig.folder, "html", "practice", "*.HTM")))
    rig.key("Escape")
    wait_for("practice exit", lambda: "practice exit" in rig.log())
    check_laps(rig, crossings, range(1, 9))


def silent(rig):
    start_race(rig)
    wait_for("a few laps", lambda: min(rig.status()[1]) >= 2, interval=0.2)
    before = rig.status()[1]
    rig.sim.stdin.write("silence 12\n")
    rig.sim.stdin.flush()
    silenced = time.monotonic()
    wait_for("the loss logged", lambda: "communication lost" in rig.log(), timeout=5)
    check(time.monotonic() - silenced < 2.0, "the loss was not shown within 2 s")
    rig.screenshot("silent_console")
    wait_for("the return logged", lambda: "communication restored" in rig.log(), timeout=20)
    back = time.monotonic() - silenced
    check(12 <= back < 14.0, f"the return was seen {back:.1f} s after the silence began")
    after = rig.status()[1]
    crossings = end_of_race(rig)
    log = rig.log()
    check(log.count("communication lost") == 1 and log.count("communication restored") == 1,
          "not one lost and one restored line")
    # The crossings while it was silent are one latched pass the console
    # could not time: one long lap for them, then every lap timed again.
    lost = [a - b for a, b in zip(after, before)]
    check_laps(rig, [c - l for c, l in zip(crossings, lost)], range(1, 9), slack=1)


def sigterm(rig):
    rig.key("F3")
    wait_for("the practice screen", rig.has_keyboard("PRACTICE"))
    wait_for("the practice running", lambda: "practice enter" in rig.log())
    for lane in "1234":
        rig.key("plus", lane)
    wait_for("four lanes powered", lambda: rig.status()[0] == [1, 2, 3, 4])
    wait_for("a few laps", lambda: min(rig.status()[1][:4]) >= 2, interval=0.2)
    mark = os.path.getsize(rig.sim_err)
    rig.program.send_signal(signal.SIGTERM)
    wait_for("the program ended", lambda: rig.program.poll() is not None, timeout=30)
    with open(rig.sim_err) as f:
        f.seek(mark)
        commands = "".join(line.split()[1] for line in f if line.startswith("command "))
    for off in "JKLM":
        check(off in commands, f"relay {off} not switched off: {commands}")
    check("X" in commands and commands.rindex("X") > max(commands.index(c) for c in "JKLM"),
          f"no 'X' after the relays off: {commands}")
    kinds = sorted(k for k, _, _ in rig.usage_records())
    check(kinds == [3] * 4 + [7] * 4 + [11] * 4, f"usage records {rig.usage_records()}")
    check(sorted(l for k, _, l in rig.usage_records() if k == 3) == [1, 2, 3, 4], "stint seconds per lane")


def sim_restart(rig):
    # The console gone for good: ESC and Y still leave the session.
    start_race(rig)
    rig.kill_sim()
    wait_for("the loss logged", lambda: "communication lost" in rig.log(), timeout=10)
    open_box(rig, "Escape")
    rig.key("y")
    left = time.monotonic()
    # ESC leaves once the stop sequence (the sensor delay timed by the PC) is done.
    wait_for("the race stopped", lambda: rig.live_snapshot()["state"] == AFTER_SESSION)
    wait_for("the race screen's keyboard", rig.has_keyboard("RACE - SESSION"))
    rig.key("Escape")
    wait_for("race exit", lambda: "race exit" in rig.log(), timeout=10)
    check(time.monotonic() - left < 5, "leaving took too long")

    # A new console, then killed mid-race and another one 5 s later.
    rig.start_sim(AUTO_LAPS)
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    # On a loaded machine the menu may get the keyboard back some time later.
    wait_for("the main menu has the keyboard", rig.has_keyboard("Quenvarith"))
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)), timeout=30)
    wait_for("a few laps", lambda: min(rig.status()[1]) >= 2, interval=0.2)
    first = rig.status()[1]
    rig.kill_sim()
    time.sleep(5)
    rig.start_sim(AUTO_LAPS)
    wait_for("the lanes powered again", lambda: rig.status()[0] == list(range(1, 9)), timeout=15)
    wait_for("race exit", lambda: rig.log().count("race exit") == 2, timeout=90)
    relays, second = rig.status()
    check(relays == [], f"relays left on: {relays}")
    log = rig.log()
    check("communication restored" in log, "the port was not opened again")
    # Crossings of both consoles; a pass latched by the killed one but never read is lost with it.
    check_laps(rig, [a + b for a, b in zip(first, second)], range(1, 9), slack=2)


REAL_TIME = {"speed": 1}
RACE = {"time_session_interval": "4", "time_session_race": "40", "time_sensor_delay": "750"}

SCENARIOS = {
    "abandon_box": (abandon_box, RACE, AUTO_LAPS, REAL_TIME),
    "names_box": (names_box, dict(RACE, time_session_interval="40", time_session_race="20"), AUTO_LAPS, REAL_TIME),
    "time_prompt": (time_prompt, {"time_session_practice": "25", "save_data_practice": "1"}, AUTO_LAPS, REAL_TIME),
    "silent": (silent, RACE, AUTO_LAPS, REAL_TIME),
    "sigterm": (sigterm, {"time_session_practice": "600"}, AUTO_LAPS, {"speed": 1, "verbose": True}),
    "sim_restart": (sim_restart, dict(RACE, time_session_race="30"), AUTO_LAPS, REAL_TIME),
}

if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS))
