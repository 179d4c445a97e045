#!/usr/bin/env python3
"""A season end to end: the real program on a private X server against the
simulated console on a pseudo-terminal, typed on with xdotool.

    season_e2e.py --program P --sim S --artifacts DIR

Two short championships of one race each (four drivers on four lanes, the
second with other driver numbers and other spellings of the same names)
are run from the keyboard; then, from the GP list's F5, a season is made of
both with its own points table and a point for each GP's fastest lap, its
standings are shown, printed to a text port that is a file and written as
the season report, shown in the viewer. The printed standings and the
report's points are checked against the race results the GP files hold.
"""
import html
import os
import re
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_sessions"))
sys.path.insert(0, HERE)
from gp_e2e import Session  # noqa: E402
from gp_run_e2e import (ACTIVE, AUTO_LAPS, SLOTS, close_page, open_page, printed_listing, race_over,  # noqa: E402
                        sections, session_window, waiting_session)
from session_e2e import Rig, check, e2e_arguments, run_on_rig, wait_for  # noqa: E402

SPEED = 6  # the console's clock against real time: a 12 s session takes 2 s
PARAMETERS = {"enable_ask_password_gp": "0", "printer_graphic": "0", "enable_ask_zone": "0"}
# Warm-up, qualifying, race, interval in seconds; minimal lap, sensor delay in milliseconds.
GP_TIMES = {"time_qualifying_warmup": "0", "time_race_warmup": "0", "time_qualifying_session": "30",
            "time_race_session": "12", "time_interval": "12", "time_lap": "1000", "time_delay": "1000"}
# The same four drivers: numbered and spelt otherwise in the second GP.
GPS = {"GP_20261201200000.INI": ("WINTER ONE", ["ANA", "BIA", "CARLA", "DORA"]),
       "GP_20261208200000.INI": ("WINTER TWO", ["Dora", "carla", "BIA ", "Ana"])}
POINTS = [10, 6, 4, 3]
FASTEST_LAP = 1


def write_gp(folder, file, name, drivers):
    """One race of the four drivers in slots 1 to 4, not yet started."""
    lines = ["[config]", f"name={name}", "date=01/12/2026"] + [f"{k}={v}" for k, v in GP_TIMES.items()]
    lines += ["[pilots]"] + [f"{n}={d}" for n, d in enumerate(drivers, 1)]
    lines += ["[races]", "1=RACE A", "[race_1_order]"] + [f"{n}={n}" for n in range(1, 5)]
    lines += ["[race_1_slots]"] + [f"{n}={n}" for n in range(1, 5)]
    with open(os.path.join(folder, file), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def gp_rows_order(folder):
    """The GP files in the order the GP list shows them: the folder's."""
    return [f for f in os.listdir(folder) if re.fullmatch(r"gp_.*\.ini", f, re.IGNORECASE)]


def run_gp(s, row):
    """From the GP list: the GP of that row, its race run to its end."""
    rig = s.rig
    rig.key("ctrl+Home", *(["Down"] * row))
    open_page(s, "F11", "Quenvarith - gp menu")
    open_page(s, "F4", "Quenvarith - races")
    open_page(s, "F11", "Quenvarith - gp race")
    rig.key("F3")
    waiting_session(rig, "RACE A - SESSION - 1/")
    count = int(session_window(rig, "RACE A - SESSION - 1/").rsplit("/", 1)[1])
    rig.key("F2")
    wait_for("four lanes powered", lambda: rig.status()[0] == ACTIVE)
    race_over(s, "RACE A - SESSION - {}/" + str(count), range(2, count + 1))
    for page in ("Quenvarith - race results", "Quenvarith - gp race", "Quenvarith - races", "Quenvarith - gp menu"):
        close_page(s, page)
    wait_for("the GP list has the keyboard", rig.has_keyboard("Quenvarith - gp list"))
    return count


def key_of(name):
    return " ".join(name.lower().split())


def expected_standings(folder, files):
    """The season from the race results the GP files hold: places to points,
    a point for the fastest lap, ties by wins, then places, then best lap."""
    rows = {}
    for file in files:
        gp = sections(os.path.join(folder, file))
        check(gp["config"]["race_1_session_run"] == str(int(gp["config"]["race_1_session_count"]) + 1),
              f"{file}: the race did not end: {gp['config']}")
        order = list(gp["race_1_result_pilots"].items())
        bests = {d: int(b) for d, b in gp["race_1_result_best_times"].items()}
        fastest = None
        for number, _ in order:
            if bests[number] > 0 and (fastest is None or bests[number] < bests[fastest]):
                fastest = number
        for place, (number, name) in enumerate(order, 1):
            row = rows.setdefault(key_of(name), {"name": name, "points": 0, "places": [0] * 4, "best": 0,
                                                 "scored": {}})
            got = (POINTS[place - 1] if place <= len(POINTS) else 0) + (FASTEST_LAP if number == fastest else 0)
            row["points"] += got
            row["places"][place - 1] += 1
            row["scored"][file] = got
            if bests[number] > 0 and (row["best"] == 0 or bests[number] < row["best"]):
                row["best"] = bests[number]
    ranked = sorted(rows.items(), key=lambda kv: (-kv[1]["points"], [-p for p in kv[1]["places"]],
                                                  (0, kv[1]["best"]) if kv[1]["best"] else (1, 0), kv[0]))
    return [row for _, row in ranked]


def make_season(s, files):
    rig = s.rig
    open_page(s, "F5", "Quenvarith - seasons")
    s.shot("season_list_empty")
    box = s.open_box("Insert")
    s.type("winter")
    rig.key("Return")
    s.closed(box)
    box = s.open_box("F2")
    s.type(",".join(map(str, POINTS)))
    rig.key("Return")
    for value in ("0", str(FASTEST_LAP)):
        s.type(value)
        rig.key("Return")
    s.type("0")
    s.shot("season_scoring")
    rig.key("Return")
    s.closed(box)
    open_page(s, "F3", "Quenvarith - season gps")
    for _ in files:  # the first GP the list still offers, each time
        open_page(s, "Insert", "Quenvarith - season gp choice")
        s.shot("season_gp_choice")
        rig.key("Return")
        s.page_gone("Quenvarith - season gp choice")
        wait_for("the season's GPs have the keyboard", rig.has_keyboard("Quenvarith - season gps"))
    s.shot("season_gps")
    close_page(s, "Quenvarith - season gps")
    wait_for("the season list has the keyboard", rig.has_keyboard("Quenvarith - seasons"))


def printed_standings(s, port):
    printed = printed_listing(s, port, "season_listing")
    rows = []
    for line in printed.split("\r\n"):
        if re.match(r"^\d+ ", line) and len(line) > 56:
            rows.append((line[4:24].strip(), int(line[25:32]), int(line[55:61])))
    check(rows, f"no standings printed: {printed!r}")
    return rows


def report_rows(path):
    with open(path, "rb") as f:
        page = f.read().decode("cp1252")
    rows = []
    for row in re.findall(r"<tr>(.*?)</tr>", page, re.DOTALL)[1:]:
        cells = [html.unescape(c.strip()).replace("\xa0", "") for c in re.findall(r"<td align=center>(.*?)</td>",
                                                                                   row, re.DOTALL)]
        rows.append(cells)
    return rows


def season(rig, port):
    s = Session(rig)
    for file, (name, drivers) in GPS.items():
        write_gp(rig.folder, file, name, drivers)
    files = gp_rows_order(rig.folder)
    open_page(s, "F4", "Quenvarith - gp list")
    started = time.monotonic()
    for row in range(len(files)):
        run_gp(s, row)
    print(f"two championships {time.monotonic() - started:.0f} s")
    s.shot("season_gp_list")

    make_season(s, files)
    open_page(s, "F11", "Quenvarith - season standings")
    s.shot("season_standings")
    expected = expected_standings(rig.folder, files)

    printed = printed_standings(s, port)
    wanted = [(row["name"].upper().strip(), row["points"], row["places"][0]) for row in expected]
    check(printed == wanted, f"printed season standings {printed}, from the GP results {wanted}")

    wait_for("the standings have the keyboard", rig.has_keyboard("Quenvarith - season standings"))
    open_page(s, "F7", "Quenvarith - viewer")
    s.shot("season_report")
    report = os.path.join(rig.folder, "html", "gp", "Season - WINTER.HTM")
    check(os.path.exists(report), "no season report in html/gp")
    got = [(cells[1].upper().strip(), int(cells[2]), [int(c) for c in cells[7:]]) for cells in report_rows(report)]
    want = [(row["name"].upper().strip(), row["points"], [row["scored"][f] for f in files]) for row in expected]
    check(got == want, f"season report {got}, from the GP results {want}")
    close_page(s, "Quenvarith - viewer")
    close_page(s, "Quenvarith - season standings")
    print("season:", ", ".join(f"{name} {points}" for name, points, _ in printed))
    print("screenshots:", *s.shots, sep="\n  ")


def main():
    args = e2e_arguments().parse_args()
    port_dir = tempfile.mkdtemp(prefix="quen-e2e-port-")
    port = os.path.join(port_dir, "text_printer.prn")
    started = time.monotonic()
    try:
        return run_on_rig(lambda: Rig(args, dict(PARAMETERS, printer_port=port), AUTO_LAPS, speed=SPEED,
                                      sections={"slots": SLOTS}),
                          "season", lambda rig: season(rig, port))
    finally:
        shutil.rmtree(port_dir, ignore_errors=True)
        print(f"season: {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    sys.exit(main())
