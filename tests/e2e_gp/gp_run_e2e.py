#!/usr/bin/env python3
"""A championship run end to end: the real program on a private X server
against the simulated console on a pseudo-terminal, typed on with xdotool.

    gp_run_e2e.py championship_qualifying|championship_race|killed_race --program P --sim S --artifacts DIR

championship_qualifying  a GP made from the keyboard: six drivers and the
                         qualifying in sequence on lane 4 with one bye
championship_race        that GP as its qualifying left it (the file the
                         qualifying above wrote, kept in this folder): a race
                         of its six drivers on four lanes made by the race
                         assistant and its six sessions (one zone window after
                         each), the standings on screen and printed to a text
                         port that is a file; the qualifying's records stay
                         as they were
killed_race              a race of five drivers killed outright during its
                         third session, started again and run on to its end

The championship is run in two parts so that they can run side by side.

The laps saved are compared with the crossings the simulator journaled
(--log-sensors): every arming of its sensors is one qualifying run or race
session. Every wait polls a condition with a time-out; no fixed delay.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_sessions"))
sys.path.insert(0, HERE)
from gp_e2e import Session, read_ini  # noqa: E402
from session_e2e import Failure, Rig, check, e2e_arguments, run_on_rig, wait_for  # noqa: E402

# The console's clock against real time: at 4 a 24 s session takes 6 s. The
# championship's race opens pages over its countdowns (15 s of console time,
# under 4 s at 4) and looks at their clocks; the runs that only wait for their
# sessions go faster.
SPEED = {"championship_qualifying": 6, "championship_race": 4, "killed_race": 6}
AUTO_LAPS = "3,3.2,3.4,3.6,0,0,0,0"  # a car on each of lanes 1 to 4, laps of 2.8 s or more
ACTIVE = [1, 2, 3, 4]
# Lanes 1 to 4 in use, in the rotation 1 -> 2 -> 3 -> 4 -> 1.
SLOTS = {"active_5": "0", "active_6": "0", "active_7": "0", "active_8": "0",
         "next_1": "2", "next_2": "3", "next_3": "4", "next_4": "1"}
PARAMETERS = {"enable_ask_password_gp": "0", "printer_graphic": "0", "slot_qualifying": "4",
              "time_qualifying_by": "6"}
# The championship asks the zones at the end of every session; the killed race does not.
ASK_ZONE = {"championship_qualifying": "1", "championship_race": "1", "killed_race": "0"}
# The GP's own times, in the order of its settings editor: warm-up, qualifying,
# race and interval in seconds, minimal lap and sensor delay in milliseconds.
# The interval's countdown (three quarters of it) stays below the last start
# alert, which would close a results page opened over it.
GP_TIMES = ["0", "30", "24", "20", "1000", "1000"]
# A driver's running lap is carried into his next session and ended by its
# first crossing. It is at least the sensor delay long, so with a minimal lap
# no longer than that delay the crossing always counts: over the race a
# driver's laps are his crossings minus one.
DRIVERS = ["ANA", "BIA", "CARLA", "DORA", "EVA", "FABI"]
# Drivers 1 to 6 in slots 1 to 6 on lanes 1 to 4: (driver, next lane) on lanes
# 1 to 4 of each session.
WORKED_TIMETABLE = [
    [(1, 2), (2, 3), (3, 4), (4, 0)],
    [(5, 2), (1, 3), (2, 4), (3, 0)],
    [(6, 2), (5, 3), (1, 4), (2, 0)],
    [(4, 2), (6, 3), (5, 4), (1, 0)],
    [(3, 2), (4, 3), (6, 4), (5, 0)],
    [(2, 0), (3, 0), (4, 0), (6, 0)],
]
ZONE_WINDOW = "Quenvarith - zones"
# The GP file as championship_qualifying leaves it, made by the program from
# the keyboard: the race starts from there.
QUALIFIED_GP = os.path.join(HERE, "qualified_championship.ini")
KNOWN_QUALIFYING = "KNOWN QUALIFYING LAP-COUNT DISCREPANCY (saved laps against crossings - 1): "


# --- what the simulator saw ---

def armed_stretches(rig):
    """(closed, open): passes per sensor of every armed stretch of the
    console's sensors that latched any, in the order they ran, and of the
    stretch still armed (None when disarmed)."""
    closed, current = [], None
    with open(rig.sim_err) as f:
        for line in f:
            if not line.endswith("\n"):
                break  # still being written
            if line.startswith("sensors armed at "):
                current = [0] * 8
            elif line.startswith("pass ") and current is not None:
                current[int(line.split()[1]) - 1] += 1
            elif line.startswith("sensors disarmed at ") and current is not None:
                if any(current):
                    closed.append(current)
                current = None
    return closed, current


def stretches_done(rig, count):
    return wait_for(f"{count} armed stretches with crossings",
                    lambda: (lambda c: c if len(c) >= count else None)(armed_stretches(rig)[0]), timeout=30)


def open_passes(rig, sensor):
    current = armed_stretches(rig)[1]
    return current[sensor - 1] if current else 0


# --- the GP file ---

def gp_file(rig):
    files = glob.glob(os.path.join(rig.folder, "GP_*.INI"))
    check(len(files) == 1, f"GP files {files}")
    return files[0]


def sections(path):
    return {name: dict(pairs) for name, pairs in read_ini(path)}


def section_bytes(path, name):
    """The bytes of one section as the file holds it, heading included."""
    with open(path, "rb") as f:
        data = f.read()
    start = data.find(b"\r\n[" + name.encode() + b"]\r\n")
    check(start >= 0, f"no section [{name}]")
    end = data.find(b"\r\n[", start + 2)
    return data[start:end if end >= 0 else len(data)]


def timetable(gp, race, count):
    """(driver, next lane, laps) on the active lanes of each session."""
    table = []
    for s in range(1, count + 1):
        session = gp[f"race_{race}_{s}"]
        check(session.get("run") == "1", f"session {s} not run: {session}")
        table.append([(session.get(f"slot_{lane}_pilot_number", ""), session.get(f"slot_{lane}_next", ""),
                       session.get(f"slot_{lane}_laps", "")) for lane in ACTIVE])
    return table


def check_race_laps(gp, race, crossings):
    """Each session's laps against the simulator's crossings of its lane:
    crossings - 1 in a driver's first session, every crossing after it;
    returns each driver's laps over the race."""
    totals, seen = {}, set()
    for s, lanes in enumerate(timetable(gp, race, len(crossings)), 1):
        for lane, (driver, _, laps) in zip(ACTIVE, lanes):
            if not driver:
                continue
            c = crossings[s - 1][lane - 1]
            expected = c if driver in seen else c - 1
            check(laps == str(expected), f"session {s} lane {lane} driver {driver}: {laps} laps saved, "
                                         f"{c} crossings ({expected} expected)")
            seen.add(driver)
            totals[driver] = totals.get(driver, 0) + expected
    saved = gp[f"race_{race}_result_laps"]
    check(saved == {d: str(n) for d, n in totals.items()} and len(saved) == len(totals),
          f"race results {saved}, laps {totals}")
    return totals


def standing_order(totals, zones=None):
    """Most laps first; on equal laps the higher zone, then the greater driver-number text."""
    zones = zones or {}
    return sorted(totals, key=lambda d: (totals[d], int(zones.get(d, "0")), d), reverse=True)


# --- the zones ---

def ending_drivers(session):
    """The drivers who end their race in that session (next lane 0), in lane order."""
    return [driver for driver, next_lane in WORKED_TIMETABLE[session - 1] if next_lane == 0]


def zone_typed(driver):
    return 7 - driver  # so that the zones, not the driver numbers, part equal laps


def answer_zones(s, session):
    """The one zone window at the end of the session: ESC after session 1
    (every zone stays 0), F10 on the last row after session 6, Enter from row
    to row (the last Enter confirms) after the others."""
    rig = s.rig
    wait_for(f"the zone window of session {session}", rig.window_shown(ZONE_WINDOW), timeout=90)
    wait_for("the zone window has the keyboard", rig.has_keyboard(ZONE_WINDOW), timeout=10)
    drivers = ending_drivers(session)
    if session == 1:
        s.shot("gp_zone_window_session_1")
        rig.key("Escape")
    for row, driver in enumerate(drivers if session > 1 else []):
        s.type(str(zone_typed(driver)))  # over the "0" selected
        if row + 1 < len(drivers):
            rig.key("Return")
        elif session == 6:
            s.shot("gp_zone_window_session_6")
            rig.key("F10")
        else:
            rig.key("Return")
    s.page_gone(ZONE_WINDOW)


def check_zones(gp):
    """race_1_zones from the windows confirmed; each session's slot zones as typed in its window."""
    expected = {str(d): str(zone_typed(d)) for d in range(1, 7)}
    check(gp["race_1_zones"] == expected, f"race zones {gp['race_1_zones']}, expected {expected}")
    for s, lanes in enumerate(WORKED_TIMETABLE, 1):
        for lane, (driver, next_lane) in zip(ACTIVE, lanes):
            zone = gp[f"race_1_{s}"].get(f"slot_{lane}_zone")
            typed = str(zone_typed(driver)) if next_lane == 0 and s > 1 else "0"
            check(zone == typed, f"session {s} lane {lane}: zone {zone}, {typed} typed")


# --- the screens ---

def windows_with(rig, text):
    return [w for w in rig.windows() if text in w]


def session_window(rig, title):
    wait_for(title, lambda: windows_with(rig, title), timeout=90)
    return windows_with(rig, title)[0]


def waiting_session(rig, title):
    """The session of that title counting down to its start (lanes not yet powered)."""
    name = session_window(rig, title)
    check(rig.status()[0] == [], f"{title}: the lanes are already powered")
    wait_for(f"{title} has the keyboard", rig.has_keyboard(name), timeout=10)
    return name


def results_over_countdown(s, title, key, page, shot):
    """`key` in the countdown of the session `title` opens `page` over it;
    the page's clock counts the countdown down. False when the session
    started before the page could be seen (a loaded machine)."""
    rig = s.rig
    session = waiting_session(rig, title)
    rig.key(key)
    try:
        wait_for(page, rig.window_shown(page), timeout=3)
    except Failure:
        return False
    first = screen_dump(rig)
    time.sleep(1.2)  # more than a second of the countdown (4.8 s of console time)
    s.shot(shot)
    second = screen_dump(rig)
    still_waiting = rig.status()[0] == [] and page in rig.windows()
    if still_waiting:
        check(first != second, f"{page} over {title}: its clock did not count the countdown")
        rig.key("Escape")
        s.page_gone(page)
        wait_for(f"{title} has the keyboard again", rig.has_keyboard(session), timeout=10)
    return still_waiting


def screen_dump(rig):
    return subprocess.run(["xwd", "-root", "-silent"], env=rig.env, capture_output=True, check=True).stdout


def open_page(s, key, name):
    """The key opens the page, which then has the keyboard."""
    s.rig.key(key)
    s.page(name)
    wait_for(f"{name} has the keyboard", s.rig.has_keyboard(name))


def to_race_menu(s):
    """From the main menu through the GP list and the race list."""
    open_page(s, "F4", "Quenvarith - gp list")
    open_page(s, "F11", "Quenvarith - gp menu")
    open_page(s, "F4", "Quenvarith - races")
    open_page(s, "F11", "Quenvarith - gp race")


def race_over(s, title, sessions, zones=None):
    """Follows the sessions to the end of the race: its results page. With
    zones, the zone window of each session before them is answered."""
    for session in sessions:
        if zones:
            zones(s, session - 1)
        session_window(s.rig, title.format(session))
    if zones:
        zones(s, sessions[-1])
    s.page("Quenvarith - race results")
    wait_for("the race screen closed", lambda: not windows_with(s.rig, title.split("{}")[0]))


def close_page(s, name):
    wait_for(f"{name} has the keyboard", s.rig.has_keyboard(name))
    s.rig.key("Escape")
    s.page_gone(name)


def printed_listing(s, port, shot):
    """F6 shows the page's listing on the printer page, F6 there prints it to
    the text port (a file) and the page is closed: the text printed."""
    open_page(s, "F6", "Quenvarith - printer")
    s.shot(shot)
    box = s.open_box("F6")
    s.rig.key("Return")
    s.closed(box)
    close_page(s, "Quenvarith - printer")
    with open(port, "rb") as f:
        return f.read().decode("cp1252")


# --- the championship ---

def make_gp(s):
    rig = s.rig
    to_list = s.open_box("Insert")
    s.page("Quenvarith - gp settings")
    s.type("club cup")
    rig.key("Return", "Return")  # the date stays today's
    for value in GP_TIMES[:-1]:
        s.type(value)
        rig.key("Return")
    s.type(GP_TIMES[-1])
    s.shot("gp_settings")
    rig.key("Return")
    wait_for("the new GP file", lambda: glob.glob(os.path.join(rig.folder, "GP_*.INI")))
    s.closed(to_list)
    path = gp_file(rig)
    open_page(s, "F11", "Quenvarith - gp menu")
    s.shot("gp_menu")
    open_page(s, "F2", "Quenvarith - drivers")
    s.add_drivers(DRIVERS)
    wait_for("six drivers", lambda: len(sections(path).get("pilots", {})) == 6)
    close_page(s, "Quenvarith - drivers")
    return path


def qualifying(s, path):
    """Runs 1 to 6 on lane 4, the driver of run 2 taking a bye; then his bye run."""
    rig = s.rig
    open_page(s, "F3", "Quenvarith - gp qualifying")
    s.shot("gp_qualifying_menu")
    open_page(s, "F2", "Quenvarith - qualifying order")
    rig.key("F2")  # in sequence, every driver on the qualifying lane
    wait_for("the order in sequence", lambda: sections(path).get("qualifying_slots") ==
             {str(n): "4" for n in range(1, 7)})
    check(sections(path)["qualifying_order"] == {str(n): str(n) for n in range(1, 7)},
          f"qualifying order {sections(path)['qualifying_order']}")
    s.shot("gp_qualifying_order")
    close_page(s, "Quenvarith - qualifying order")

    rig.key("F3")
    first = waiting_session(rig, "QUALIFYING - SESSION - 1/6")
    s.shot("gp_qualifying_run_1_waiting")
    rig.key("F2")  # the first run waits for F2, the next start by their countdown
    wait_for("lane 4 powered", lambda: rig.status()[0] == [4])
    check(windows_with(rig, "QUALIFYING - SESSION - 1/6") == [first], "run 1 is not the one timed")

    waiting_session(rig, "QUALIFYING - SESSION - 2/6")
    wait_for("run 2 under way", lambda: open_passes(rig, 4) >= 2, timeout=30)
    s.shot("gp_qualifying_run_2_running")
    rig.key("F4")  # the bye: the driver leaves now and comes back at the end
    wait_for("run 2 stopped by the bye", lambda: rig.status()[0] == [], timeout=10)
    wait_for("the bye saved", lambda: sections(path).get("qualifying_2", {}).get("ask_by") == "1")
    for n in range(3, 7):
        session_window(rig, f"QUALIFYING - SESSION - {n}/6")
    s.page("Quenvarith - qualifying results")  # after the bye run
    s.shot("gp_qualifying_results")
    close_page(s, "Quenvarith - qualifying results")
    close_page(s, "Quenvarith - gp qualifying")


def check_qualifying(path, crossings):
    """Runs 1 to 6, then the bye run of run 2, on lane 4."""
    gp = sections(path)
    check(len(crossings) == 7, f"{len(crossings)} qualifying runs journaled")
    check(all(c[:3] == [0, 0, 0] and c[4:] == [0] * 4 for c in crossings), f"crossings off lane 4: {crossings}")
    config = gp["config"]
    # Six runs held (the bye run of run 2 moves nothing on).
    check(config["qualifying_session_count"] == "6" and config["qualifying_session_run"] == "7",
          f"qualifying counters {config}")
    runs = {n: gp[f"qualifying_{n}"] for n in range(1, 7)}
    for n, run in runs.items():
        check(run["run"] == "1" and run["slot_number"] == "4" and run["pilot_number"] == str(n), f"run {n}: {run}")
    check(runs[2]["ask_by"] == "1" and runs[2]["run_by"] == "1", f"the bye of run 2: {runs[2]}")
    check(all(runs[n]["ask_by"] == "0" for n in (1, 3, 4, 5, 6)), "a bye nobody asked for")
    # A bye run's laps replace those of the run it continues.
    held = {n: crossings[n - 1][3] for n in runs}
    held[2] = crossings[6][3]
    for n, run in runs.items():
        check(run["laps"] == str(held[n] - 1),
              KNOWN_QUALIFYING + f"run {n}: {run['laps']} laps saved, {held[n]} crossings on lane 4")
    ranked = list(gp["qualifying_result_pilots"])
    check(sorted(ranked) == [str(n) for n in range(1, 7)], f"qualifying results {ranked}")
    bests = [int(gp["qualifying_result_time"][d]) for d in ranked]
    check(bests == sorted(bests), f"qualifying results not fastest first: {bests}")


def race(s, path):
    """The assistant's race of six drivers, its six sessions run from F3 on."""
    rig = s.rig
    open_page(s, "F4", "Quenvarith - races")
    box = s.open_box("F2")
    s.shot("gp_race_assistant")  # proposes 6 drivers / 4 lanes = 1 race
    rig.key("F2")  # the drivers in sequence
    s.closed(box)
    wait_for("the assistant's race", lambda: sections(path).get("races") == {"1": "RACE A"})
    gp = sections(path)
    check(gp["race_1_order"] == {str(n): str(n) for n in range(1, 7)}, f"race order {gp['race_1_order']}")
    check(gp["race_1_slots"] == {str(n): str(n) for n in range(1, 7)}, f"race slots {gp['race_1_slots']}")
    s.shot("gp_race_list")
    open_page(s, "F11", "Quenvarith - gp race")
    s.shot("gp_race_menu")
    open_page(s, "F2", "Quenvarith - race order")
    s.shot("gp_race_order")
    close_page(s, "Quenvarith - race order")

    rig.key("F3")
    waiting_session(rig, "RACE A - SESSION - 1/6")
    rig.key("F2")
    wait_for("four lanes powered", lambda: rig.status()[0] == ACTIVE)
    answer_zones(s, 1)
    session_window(rig, "RACE A - SESSION - 2/6")
    wait_for("session 2 under way", lambda: rig.status()[0] == ACTIVE)
    wait_for("a few laps", lambda: min(open_passes(rig, lane) for lane in ACTIVE) >= 2, timeout=30)
    s.shot("gp_race_session_2_running")
    # The race page over the countdown of a later session, then the standings
    # over the next (or over a later one, should a loaded machine be too slow).
    session = 3
    for key, page, shot in (("F5", "Quenvarith - race results", "gp_race_results_over_session_{}"),
                            ("F8", "Quenvarith - gp results", "gp_standings_over_session_{}")):
        answer_zones(s, session - 1)
        while not results_over_countdown(s, f"RACE A - SESSION - {session}/6", key, page, shot.format(session)):
            session += 1
            check(session <= 6, f"{page} was not seen over a waiting session ({key})")
            answer_zones(s, session - 1)
        session += 1
    race_over(s, "RACE A - SESSION - {}/6", range(session, 7), answer_zones)
    s.shot("gp_race_results")
    close_page(s, "Quenvarith - race results")
    close_page(s, "Quenvarith - gp race")
    close_page(s, "Quenvarith - races")


def standings(s, port):
    """The standings page, then printed from the GP menu to the text port."""
    rig = s.rig
    wait_for("the GP menu has the keyboard", rig.has_keyboard("Quenvarith - gp menu"))
    open_page(s, "F5", "Quenvarith - gp results")
    first = screen_dump(rig)
    time.sleep(1.2)  # more than a second of the time of day
    s.shot("gp_standings")
    check(screen_dump(rig) != first, "the standings page's clock stands still")
    close_page(s, "Quenvarith - gp results")
    printed = printed_listing(s, port, "gp_standings_listing")
    # Position, "driver-NAME", laps, "+gap".
    rows = re.findall(r"^(\d+) +(\d+)-([A-Z]+) +(\d+) +\+(\d+)", printed, re.MULTILINE)
    check(rows, f"no standings printed: {printed!r}")
    return rows


def championship_qualifying(rig, port):
    del port
    s = Session(rig)
    open_page(s, "F4", "Quenvarith - gp list")
    path = make_gp(s)
    wait_for("the GP menu has the keyboard", rig.has_keyboard("Quenvarith - gp menu"))
    started = time.monotonic()
    qualifying(s, path)
    print(f"qualifying {time.monotonic() - started:.0f} s")
    crossings = stretches_done(rig, 7)
    # Kept beside the screenshots: the file championship_race starts from.
    shutil.copyfile(path, os.path.join(rig.args.artifacts, "qualified_championship.ini"))
    check_qualifying(path, crossings)
    print("crossings per armed stretch:", crossings)
    print("screenshots:", *s.shots, sep="\n  ")


def qualifying_records(path):
    """The qualifying's sections as the file holds them, and its counters."""
    names = [name for name, _ in read_ini(path) if name.startswith("qualifying")]
    check(len(names) >= 6, f"the qualified GP holds the qualifying sections {names}")
    counters = {k: v for k, v in sections(path)["config"].items() if k.startswith("qualifying")}
    # The last section of a file runs to its end, blank line included.
    return {name: section_bytes(path, name).rstrip(b"\r\n") for name in names}, counters


def championship_race(rig, port):
    path = os.path.join(rig.folder, "GP_20260103100000.INI")
    shutil.copyfile(QUALIFIED_GP, path)
    qualified = qualifying_records(path)
    s = Session(rig)
    open_page(s, "F4", "Quenvarith - gp list")
    open_page(s, "F11", "Quenvarith - gp menu")
    started = time.monotonic()
    race(s, path)
    print(f"race {time.monotonic() - started:.0f} s")
    rows = standings(s, port)

    crossings = stretches_done(rig, 6)
    check(len(crossings) == 6, f"{len(crossings)} armed stretches, 6 sessions expected")
    gp = sections(path)
    check(gp["config"]["race_1_session_count"] == "6" and gp["config"]["race_1_session_run"] == "7",
          f"race counters {gp['config']}")
    got = [[(int(d), int(n)) for d, n, _ in lanes] for lanes in timetable(gp, "1", 6)]
    check(got == WORKED_TIMETABLE, f"timetable {got}")
    totals = check_race_laps(gp, "1", crossings)
    check_zones(gp)
    order = standing_order(totals, gp["race_1_zones"])
    check(list(gp["gp_result_pilots"]) == order, f"GP results {list(gp['gp_result_pilots'])}, laps {totals}")
    leader = totals[order[0]]
    expected = [(str(p), d, DRIVERS[int(d) - 1], str(totals[d]), str(leader - totals[d]))
                for p, d in enumerate(order, 1)]
    check(rows == expected, f"printed standings {rows}, expected {expected}")
    (before, counters_before), (after, counters_after) = qualified, qualifying_records(path)
    changed = [name for name in before if after.get(name) != before[name]]
    check(not changed and after.keys() == before.keys() and counters_after == counters_before,
          f"the race changed the qualifying's records: sections {changed} of {list(before)}, now {list(after)}; "
          f"counters {counters_before}, now {counters_after}")
    print("standings:", ", ".join(f"{d} {totals[d]}" for d in order))
    print("crossings per armed stretch:", crossings)
    print("screenshots:", *s.shots, sep="\n  ")


# --- the race killed during its third session ---

def write_killed_race_gp(rig):
    """Five drivers in slots 1 to 5 (5 waits) of race A, not yet started."""
    keys = ["time_qualifying_warmup", "time_qualifying_session", "time_race_session", "time_interval", "time_lap",
            "time_delay"]
    values = dict(zip(keys, GP_TIMES))
    values["time_race_warmup"] = values["time_qualifying_warmup"]
    lines = ["[config]", "name=NIGHT CUP", "date=01/02/2026"] + [f"{k}={v}" for k, v in values.items()]
    lines += ["[pilots]"] + [f"{n}={d}" for n, d in enumerate(DRIVERS[:5], 1)]
    lines += ["[races]", "1=RACE A", "[race_1_order]"] + [f"{n}={n}" for n in range(1, 6)]
    lines += ["[race_1_slots]"] + [f"{n}={n}" for n in range(1, 6)]
    path = os.path.join(rig.folder, "GP_20260201200000.INI")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    return path


def start_program(rig):
    rig.program = rig.spawn([rig.args.program, "--folder", rig.folder, "--keep-display"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)


def killed_race(rig, port):
    del port
    s = Session(rig)
    path = write_killed_race_gp(rig)
    to_race_menu(s)
    rig.key("F3")
    waiting_session(rig, "RACE A - SESSION - 1/5")
    rig.key("F2")
    session_window(rig, "RACE A - SESSION - 3/5")
    wait_for("session 3 under way", lambda: rig.status()[0] == ACTIVE)
    wait_for("a few laps", lambda: min(open_passes(rig, lane) for lane in ACTIVE) >= 2, timeout=30)
    before = {name: section_bytes(path, name) for name in ("race_1_1", "race_1_2")}
    config = sections(path)["config"]
    check(config["race_1_session_run"] == "3", f"race counters before the kill {config}")
    s.shot("killed_race_session_3_running")
    rig.program.send_signal(signal.SIGKILL)
    rig.program.wait(timeout=20)

    launches = rig.log().count("communication active")
    start_program(rig)
    wait_for("the next start-up", lambda: rig.log().count("communication active") > launches)
    wait_for("the main menu again", lambda: "Quenvarith" in rig.windows())
    wait_for("the main menu has the keyboard", rig.has_keyboard("Quenvarith"))
    to_race_menu(s)
    rig.key("F3")
    first = wait_for("the race screen", lambda: windows_with(rig, "RACE A - SESSION - "), timeout=30)
    check(first == ["RACE A - SESSION - 3/5"], f"the race resumed at {first}")
    s.shot("killed_race_resumed_at_3")
    race_over(s, "RACE A - SESSION - {}/5", range(4, 6))
    s.shot("killed_race_results")

    crossings = stretches_done(rig, 6)
    # Sessions 1 and 2, session 3 until the kill (its console left armed
    # until the next start), then sessions 3, 4 and 5 run again.
    check(len(crossings) == 6, f"{len(crossings)} armed stretches: {crossings}")
    gp = sections(path)
    check(gp["config"]["race_1_session_count"] == "5" and gp["config"]["race_1_session_run"] == "6",
          f"race counters {gp['config']}")
    for name, data in before.items():
        check(section_bytes(path, name) == data, f"[{name}] changed by the run after the kill")
    totals = check_race_laps(gp, "1", crossings[:2] + crossings[3:])
    check(list(gp["race_1_result_pilots"]) == standing_order(totals), f"race results {gp['race_1_result_pilots']}")
    print("laps:", totals, "crossings per armed stretch:", crossings)
    print("screenshots:", *s.shots, sep="\n  ")


SCENARIOS = {"championship_qualifying": championship_qualifying, "championship_race": championship_race,
             "killed_race": killed_race}


def main():
    args = e2e_arguments(SCENARIOS).parse_args()
    port_dir = tempfile.mkdtemp(prefix="quen-e2e-port-")
    port = os.path.join(port_dir, "text_printer.prn")
    parameters = dict(PARAMETERS, printer_port=port, enable_ask_zone=ASK_ZONE[args.scenario])
    started = time.monotonic()
    try:
        return run_on_rig(lambda: Rig(args, parameters, AUTO_LAPS, speed=SPEED[args.scenario],
                                      sections={"slots": SLOTS}, sim_options=["--log-sensors"]),
                          args.scenario, lambda rig: SCENARIOS[args.scenario](rig, port))
    finally:
        shutil.rmtree(port_dir, ignore_errors=True)
        print(f"{args.scenario}: {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
