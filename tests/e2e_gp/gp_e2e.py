#!/usr/bin/env python3
"""End-to-end championship: the real program on a private X server, typed on
with xdotool, from the main menu's F4 to the export and import of a GP.

    gp_e2e.py --program P --sim S --artifacts DIR

A screenshot of every screen is kept in DIR. Every wait polls a condition
(window names, window counts, files) with a time-out; no fixed delay.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_sessions"))
from session_e2e import Rig, check, e2e_arguments, run_on_rig, wait_for  # noqa: E402

SETTING_KEYS = ["name", "date", "time_qualifying_warmup", "time_qualifying_session", "time_race_warmup",
                "time_race_session", "time_interval", "time_lap", "time_delay", "qualifying_laps", "race_laps",
                "qualifying_pause", "qualifying_restart", "race_pause", "race_restart"]
DRIVERS = ["ANA", "BIA", "CARLA", "DORA", "EVA", "FABI", "GABI", "HELO"]


def read_ini(path):
    """Sections and their (key, value) lines in file order, as the program wrote them."""
    with open(path, "rb") as f:
        data = f.read()
    check(b"\n" not in data.replace(b"\r\n", b""), f"{path}: a line end other than CR LF")
    sections = []
    for line in data.decode("cp1252").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif "=" in line:
            key, value = line.split("=", 1)
            sections[-1][1].append((key, value))
    return sections


class Session:
    def __init__(self, rig):
        self.rig = rig
        self.shots = []

    def shot(self, name):
        self.shots.append(self.rig.screenshot(name))

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", "--", text], env=self.rig.env, check=True)

    def open_box(self, *keys):
        """Presses the keys and waits for a window over the page; returns the count before."""
        before = self.rig.window_count()
        self.rig.key(*keys)
        wait_for("a window over the page", lambda: self.rig.window_count() > before)
        return before

    def closed(self, before):
        wait_for("the window closed", lambda: self.rig.window_count() == before)

    def add_drivers(self, names):
        """Insert on the drivers screen, once a name."""
        for name in names:
            box = self.open_box("Insert")
            self.type(name.lower())
            self.rig.key("Return")
            self.closed(box)

    def page(self, name):
        wait_for(name, self.rig.window_shown(name))

    def page_gone(self, name):
        wait_for(f"{name} hidden", lambda: name not in self.rig.windows())


def championship(rig, port):
    s = Session(rig)

    # F4 asks the password first.
    box = s.open_box("F4")
    s.type("1234")
    rig.key("Return")
    s.page("Quenvarith - gp list")
    s.closed(box + 1)
    s.shot("gp_list_empty")
    box = s.open_box("F1")
    s.shot("gp_list_help")
    rig.key("Escape")
    s.closed(box)

    # Insert: the settings, F10 to the advanced settings and back.
    box = s.open_box("Insert")
    s.page("Quenvarith - gp settings")
    s.type("spring cup")
    rig.key("Return", "Return")  # the date stays today's
    for value in ["30", "120", "180", "60", "3000"]:
        s.type(value)
        rig.key("Return")
    s.type("500")  # the delay field
    s.shot("gp_settings")
    rig.key("F10")  # the settings make way for the advanced settings
    s.page("Quenvarith - gp advanced settings")
    s.page_gone("Quenvarith - gp settings")
    for value in ["25", "40", "0", "0", "5"]:
        s.type(value)
        rig.key("Return")
    s.type("7")
    s.shot("gp_settings_advanced")
    rig.key("Return")  # confirms the advanced editor; the settings come back
    s.page("Quenvarith - gp settings")
    rig.key("Return")  # Enter on the delay field confirms the settings
    wait_for("the new GP file", lambda: glob.glob(os.path.join(rig.folder, "GP_*.INI")))
    s.closed(box)
    gp_files = glob.glob(os.path.join(rig.folder, "GP_*.INI"))
    check(len(gp_files) == 1, f"GP files {gp_files}")
    gp_file = gp_files[0]
    s.shot("gp_list_one")

    # F11: the GP menu; F2: the drivers.
    rig.key("F11")
    s.page("Quenvarith - gp menu")
    s.shot("gp_menu")
    rig.key("F2")
    s.page("Quenvarith - drivers")
    s.add_drivers(DRIVERS)
    wait_for("eight drivers", lambda: len(dict(read_ini(gp_file)).get("pilots", [])) == 8)
    rig.key("ctrl+Home", "Down", "Down", "Down")  # driver 4
    box = s.open_box("Return")
    s.type("dora maria")
    rig.key("Return")
    wait_for("the renamed driver", lambda: ("4", "DORA MARIA") in dict(read_ini(gp_file))["pilots"])
    s.closed(box)
    s.shot("gp_drivers")
    box = s.open_box("F1")
    s.shot("gp_drivers_help")
    rig.key("Escape")
    s.closed(box)

    # F6: the drivers on the printer page, F6 there to the text port (a file).
    rig.key("F6")
    s.page("Quenvarith - printer")
    s.shot("printer_drivers")
    box = s.open_box("F6")
    s.shot("printer_printed")
    rig.key("Return")
    s.closed(box)
    with open(port, "rb") as f:
        printed = f.read().decode("cp1252")
    for n, name in enumerate(DRIVERS, 1):
        shown = "DORA MARIA" if n == 4 else name
        check(f"{n}-{shown}\r\n" in printed, f"driver {n} not printed: {printed!r}")
    rig.key("Escape")
    s.page_gone("Quenvarith - printer")
    rig.key("Escape")
    s.page_gone("Quenvarith - drivers")

    # F8: a correction of -2 laps for driver 3.
    rig.key("F8")
    s.page("Quenvarith - corrections")
    box = s.open_box("Insert")
    s.type("3")
    rig.key("Return")
    s.type("-2")
    rig.key("Return")
    wait_for("the correction", lambda: dict(read_ini(gp_file)).get("pilots_corrections") == [("3", "-2")])
    s.closed(box)
    s.shot("gp_corrections")
    rig.key("Escape")
    s.page_gone("Quenvarith - corrections")

    # F5: the standings, empty without races.
    rig.key("F5")
    s.page("Quenvarith - gp results")
    s.shot("gp_standings_empty")
    rig.key("Escape")
    s.page_gone("Quenvarith - gp results")

    # F7: the GP report in the viewer.
    rig.key("F7")
    s.page("Quenvarith - viewer")
    reports = glob.glob(os.path.join(rig.folder, "html", "gp", "*.HTM"))
    check(len(reports) == 1, f"GP reports {reports}")
    with open(reports[0], encoding="cp1252") as f:
        report = f.read()
    check("SPRING CUP" in report and "120 SECONDS" in report, "the report lacks the GP or its settings")
    s.shot("gp_report_viewer")
    rig.key("Escape")
    s.page_gone("Quenvarith - viewer")
    rig.key("Escape")
    s.page_gone("Quenvarith - gp menu")

    # F2 exports, F3 imports the export back as a second GP.
    box = s.open_box("F2")
    s.shot("gp_export_done")
    rig.key("Return")
    s.closed(box)
    export = os.path.join(rig.folder, "export", "gp.dat")
    with open(export, "rb") as f, open(gp_file, "rb") as g:
        exported = f.read()
        check(exported == g.read(), "export/gp.dat differs from the GP file")
    with open(os.path.join(rig.folder, "import", "gp.dat"), "wb") as f:
        f.write(exported)
    box = s.open_box("F3")
    rig.key("Return")
    s.closed(box)
    wait_for("the imported GP", lambda: len(glob.glob(os.path.join(rig.folder, "GP_*.INI"))) == 2)
    s.shot("gp_list_imported")

    # The files hold exactly the sections and keys the championship has, in order.
    for path in glob.glob(os.path.join(rig.folder, "GP_*.INI")):
        with open(path, "rb") as f:
            check(f.read() == exported, f"{path} is not the exported GP")
    sections = read_ini(gp_file)
    names = [name for name, _ in sections]
    # Without a race or a qualifying run every result section is empty, so none is written.
    check(names == ["config", "pilots", "pilots_corrections"], f"sections {names}")
    check(dict(sections)["pilots_corrections"] == [("3", "-2")], f"corrections {sections}")
    config = dict(sections)["config"]
    check([k for k, _ in config] == SETTING_KEYS, f"config keys {config}")
    values = dict(config)
    check(values["name"] == "SPRING CUP", f"name {values['name']}")
    check(values["time_qualifying_warmup"] == values["time_race_warmup"] == "30", f"warm-up {values}")
    check([values[k] for k in SETTING_KEYS[3:]] ==
          ["120", "30", "180", "60", "3000", "500", "25", "40", "0", "0", "5", "7"], f"settings {values}")
    pilots = dict(sections)["pilots"]
    check(pilots == [(str(n), "DORA MARIA" if n == 4 else d) for n, d in enumerate(DRIVERS, 1)],
          f"pilots {pilots}")
    print("screenshots:", *s.shots, sep="\n  ")


def main():
    args = e2e_arguments().parse_args()
    # The text printer is a file in a private folder of its own.
    port_dir = tempfile.mkdtemp(prefix="quen-e2e-port-")
    port = os.path.join(port_dir, "text_printer.prn")
    parameters = {"enable_ask_password_gp": "1", "printer_graphic": "0", "printer_port": port}
    try:
        return run_on_rig(lambda: Rig(args, parameters, "3,3,3,3,3,3,3,3"), "championship",
                          lambda rig: championship(rig, port))
    finally:
        shutil.rmtree(port_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
