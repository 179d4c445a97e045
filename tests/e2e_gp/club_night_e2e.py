#!/usr/bin/env python3
"""End-to-end club night: a stand-alone race with typed names, a championship
whose drivers come from the driver register by type-ahead, then the records
page in the viewer; club.db and the page checked against the console's
crossings and the lap log.

    club_night_e2e.py night --program P --sim S --artifacts DIR
"""
import glob
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_sessions"))
from session_e2e import Table, check, run_scenarios, wait_for  # noqa: E402
from gp_e2e import Session, read_ini  # noqa: E402

GP_CONFIG = ("[config]\r\nname=CLUB CUP\r\ndate=03/01/2027\r\ntime_qualifying_warmup=0\r\n"
             "time_qualifying_session=30\r\ntime_race_warmup=0\r\ntime_race_session=24\r\ntime_interval=20\r\n"
             "time_lap=1000\r\ntime_delay=1000\r\nqualifying_laps=0\r\nrace_laps=0\r\nqualifying_pause=0\r\n"
             "qualifying_restart=0\r\nrace_pause=0\r\nrace_restart=0\r\n")


def database(rig, sql):
    with sqlite3.connect(f"file:{os.path.join(rig.folder, 'club.db')}?mode=ro", uri=True) as db:
        return db.execute(sql).fetchall()


def race_with_names(rig, s):
    rig.key("F2")
    wait_for("the race waiting for its start", rig.has_keyboard("RACE - SESSION"))
    box = s.open_box("alt+n")
    s.type("ana souza")
    rig.key("Return")
    s.type("bruno lima")
    for _ in range(7):
        rig.key("Return")
    s.closed(box)
    rig.key("F11")
    wait_for("the warm-up ready", rig.window_shown("RACE - WARMUP"))
    rig.key("F11")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    wait_for("race exit", lambda: "race exit" in rig.log(), timeout=120)
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    crossings = rig.status()[1]
    # Every lap of the race is in club.db with its driver: the crossings of each lane less its first.
    wait_for("the session ended in club.db",
             lambda: database(rig, "SELECT outcome FROM sessions") == [("ended",)])
    laps = dict(database(rig, "SELECT lane, count(*) FROM laps GROUP BY lane"))
    check(laps == {lane: crossings[lane - 1] - 1 for lane in range(1, 9)},
          f"club.db laps {laps}, crossings {crossings}")
    drivers = database(rig, "SELECT d.name, l.lane FROM drivers d JOIN laps l ON l.driver_id = d.id "
                            "GROUP BY d.id ORDER BY l.lane")
    check(drivers == [("ANA SOUZA", 1), ("BRUNO LIMA", 2)], f"register {drivers}")


def championship_from_register(rig, s):
    path = os.path.join(rig.folder, "GP_20270103200000.INI")
    with open(path, "w", newline="") as f:
        f.write(GP_CONFIG)
    rig.key("F4")
    wait_for("the GP list", rig.has_keyboard("Quenvarith - gp list"))
    rig.key("F11")
    wait_for("the GP menu", rig.has_keyboard("Quenvarith - gp menu"))
    rig.key("F2")
    wait_for("the drivers", rig.has_keyboard("Quenvarith - drivers"))
    # F7: the register, "an" completed to the driver of lane 1, marked, added.
    box = s.open_box("F7")
    s.type("an")
    rig.key("Tab", "Return", "F10")
    s.closed(box)
    wait_for("the driver from the register", lambda: dict(read_ini(path)).get("pilots") == [("1", "ANA SOUZA")])
    # Insert: "bru" and Tab give the whole name.
    box = s.open_box("Insert")
    s.type("bru")
    rig.key("Tab", "Return")
    s.closed(box)
    wait_for("the completed name",
             lambda: dict(read_ini(path)).get("pilots") == [("1", "ANA SOUZA"), ("2", "BRUNO LIMA")])
    s.shot("club_gp_drivers")
    for page in ("Quenvarith - drivers", "Quenvarith - gp menu", "Quenvarith - gp list"):
        rig.key("Escape")
        wait_for(f"{page} hidden", lambda page=page: page not in rig.windows())


def records_in_viewer(rig, s):
    rig.key("F5")
    wait_for("the system menu", lambda: len(rig.windows()) > 1)
    rig.key("F8")
    wait_for("the records page in the viewer", rig.window_shown("Quenvarith - viewer"))
    s.shot("club_records_viewer")
    page = Table()
    with open(os.path.join(rig.folder, "html", "records", "records.HTM"), encoding="utf-8") as f:
        page.feed(f.read())
    overall = [row for row in page.rows if row and row[0] == "All"]
    check(overall, f"no track record on the page: {page.rows[:4]}")
    # The track record is the fastest lap the lap log marked a best.
    logged = []
    for log in glob.glob(os.path.join(rig.folder, "laps", "*.CSV")):
        with open(log, encoding="cp1252", newline="") as f:
            lines = f.read().split("\r\n")
        header = lines[0].split(",")
        for line in lines[1:]:
            if line:
                row = dict(zip(header, line.split(",")))
                if row["best"] == "1" and row["penalty"] == "0":
                    logged.append((int(row["lap_time"]), row["lap_time_text"], row["driver"]))
    check(logged, "no best lap in the lap logs")
    fastest = min(logged)
    check(overall[0][1] == fastest[1], f"track record {overall[0]}, the log's fastest best lap {fastest}")
    rig.key("Escape")
    wait_for("the viewer hidden", lambda: "Quenvarith - viewer" not in rig.windows())


def night(rig):
    s = Session(rig)
    race_with_names(rig, s)
    championship_from_register(rig, s)
    records_in_viewer(rig, s)
    print("screenshots:", *s.shots, sep="\n  ")


SCENARIOS = {
    "night": (night, {"time_session_race": "20"}, "3,3,3,3,3,3,3,3"),
}

if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS))
