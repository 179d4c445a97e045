#!/usr/bin/env python3
"""End-to-end sessions: the real program on a private X server against the
simulated console on a pseudo-terminal, typed on with xdotool.

    session_e2e.py race|qualifying|practice --program P --sim S --artifacts DIR

Every wait polls for a condition (window names, log lines, the simulator's
status) with a generous time-out; nothing relies on a fixed delay.
"""
import argparse
import configparser
import csv
import glob
import html.parser
import io
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_rig import (Failure, check, die_with_test, end_processes, focused_name, press,  # noqa: E402,F401
                     spawn, start_xvfb, wait_for, window_names)
from xwd_to_png import xwd_to_png  # noqa: E402

SPEED = 20  # console clock against real time
BOX = "quenvarith"  # the name the toolkit gives a window without a title: message box, dialogs


class Rig:
    """Xvfb, the simulator and the program in a temporary program folder."""

    def __init__(self, args, parameters, auto_laps, speed=None, verbose=False, sections=None, sim_options=(),
                 dead_port=False):
        self.args = args
        # The program starts on a serial port with nothing answering on it
        # (a built-in port with no cable); the simulator waits on its link.
        self.dead_port = dead_port
        self.dead_master = None
        self.speed = speed or SPEED
        self.verbose = verbose  # the simulator logs every command it receives
        self.sim_options = list(sim_options)
        self.sims = 0
        self.dir = tempfile.mkdtemp(prefix="quen-e2e-")
        self.folder = os.path.join(self.dir, "club")
        self.link = os.path.join(self.dir, "console")
        os.makedirs(self.folder)
        os.chmod(self.dir, 0o700)
        self.procs = []
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir)
        self.env.pop("QT_QPA_PLATFORM", None)
        try:
            self.start(parameters, auto_laps, sections or {})
        except Failure as failure:
            # Nothing of a rig that did not start is left running.
            log = self.log()
            self.close()
            raise Failure(f"{failure}\n--- log ---\n{log}") from None

    def start(self, parameters, auto_laps, sections):
        self.start_x()
        self.start_sim(auto_laps)
        port = self.link
        if self.dead_port:
            self.dead_master, slave = os.openpty()
            port = os.ttyname(slave)
            os.close(slave)
        lines = ["[parameters]", "comm_type=RS232", f"comm_port={port}", "language=language_us",
                 "enable_sound_common=0", "enable_voice_common=0"]
        lines += [f"{k}={v}" for k, v in parameters.items()]
        for section, values in sections.items():
            lines += [f"[{section}]"] + [f"{k}={v}" for k, v in values.items()]
        # The live-timing server on the loopback, on a port of its own.
        lines += ["[live_timing]", "enabled=1", "address=127.0.0.1", "port=0"]
        with open(os.path.join(self.folder, "config.ini"), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        self.program = self.spawn([self.args.program, "--folder", self.folder, "--keep-display"],
                                  stdout=open(os.path.join(self.dir, "program.out"), "w"), stderr=subprocess.STDOUT)
        wait_for("the start-up's console check", lambda: re.search(r"communication (not )?active", self.log()))
        if self.dead_port:
            check("communication not active" in self.log(), "a console answered on the port with nothing on it")
        else:
            check("communication active" in self.log(), "the console did not answer at start-up")
        wait_for("the main menu", lambda: "Quenvarith" in self.windows())

    def spawn(self, command, **options):
        """A process of the rig, ended with it, and killed with the test should the test die."""
        return spawn(self.procs, command, self.env, **options)

    def start_x(self):
        start_xvfb(self.procs, self.env)

    def start_sim(self, auto_laps):
        """A simulator on the console link (a new one replaces the link of the last)."""
        self.sims += 1
        self.sim_err = os.path.join(self.dir, "sim.err" if self.sims == 1 else f"sim{self.sims}.err")
        self.sim = self.spawn(
            [self.args.sim, "--link", self.link, "--auto-laps", auto_laps, "--speed", str(self.speed),
             "--seed", str(6 + self.sims)] + (["--verbose"] if self.verbose else []) + self.sim_options,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(self.sim_err, "w"), text=True)
        if not self.sim.stdout.readline().strip():
            raise Failure("the simulator printed no terminal")

    def kill_sim(self):
        """The simulator killed outright, as a console pulled off its cable.
        Its link goes first: the program reopens the port by that name, and
        the pseudo-terminal behind it, once free, may be given to the
        simulator of another test running at the same time."""
        os.unlink(self.link)
        self.sim.kill()
        self.sim.wait()

    # --- what can be seen from outside ---
    def log(self):
        text = ""
        for path in sorted(glob.glob(os.path.join(self.folder, "logs", "*.LOG"))):
            with open(path, encoding="cp1252") as f:
                text += f.read()
        return text

    def windows(self):
        return window_names(self.env)

    def visible_windows(self):
        """Every visible window, named or not (the boxes have no name)."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "."], env=self.env,
                             capture_output=True, text=True).stdout
        return out.split()

    def window_count(self):
        return len(self.visible_windows())

    def window_shown(self, name):
        return lambda: name in self.windows()

    def focused(self):
        """The name of the window that has the keyboard (BOX for the untitled boxes and dialogs)."""
        return focused_name(self.env)

    def has_keyboard(self, name):
        """Keys typed now go to the window of that name (a loaded machine may
        give it the focus some time after it is shown)."""
        return lambda: self.focused() == name

    def status(self):
        """relays on and passes per sensor, from the simulator."""
        before = os.path.getsize(self.sim_err)
        self.sim.stdin.write("status\n")
        self.sim.stdin.flush()

        def line():
            with open(self.sim_err) as f:
                f.seek(before)
                for l in f:
                    # A line still being written is read again on the next try.
                    if l.startswith("relays on:") and l.endswith("\n") and "passes:" in l:
                        return l
            return None

        l = wait_for("the simulator's status", line, timeout=10)
        relays = [int(x) for x in l.split("|")[0].split(":")[1].split()]
        passes = [int(x) for x in l.split("passes:")[1].split()]
        return relays, passes

    def key(self, *keys):
        press(self.env, *keys)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True)

    def screenshot(self, name):
        os.makedirs(self.args.artifacts, exist_ok=True)
        dump = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        path = os.path.join(self.args.artifacts, name + ".png")
        with open(path, "wb") as f:
            f.write(xwd_to_png(dump))
        return path

    def usage_records(self):
        with open(os.path.join(self.folder, "rental.dat"), "rb") as f:
            data = f.read()
        records = []
        for i in range(0, len(data) - len(data) % 24, 24):
            kind, amount, lane = struct.unpack("<iii", data[i + 12:i + 24])
            records.append((kind, amount, lane))
        return records

    def live_url(self):
        """The live-timing page's address, as the program logged it."""
        return wait_for("the live-timing address in the log", lambda: re.search(r"live timing at (\S+)", self.log())).group(1)

    def live_snapshot(self):
        """The running session as the program publishes it: state number, lanes and their laps."""
        with urllib.request.urlopen(self.live_url().rstrip("/") + "/snapshot.json", timeout=5) as r:
            return json.load(r)

    def live_laps(self):
        """lane -> laps the program has counted."""
        return {lane["lane"]: lane["laps"] for lane in self.live_snapshot()["lanes"]}

    def config(self):
        parser = configparser.ConfigParser(interpolation=None, strict=False)
        parser.optionxform = str.lower
        with open(os.path.join(self.folder, "config.ini"), encoding="cp1252") as f:
            parser.read_string(f.read())
        return parser

    def race_report(self):
        """The table of the one race report (the lap chart beside it left out)."""
        reports = [r for r in glob.glob(os.path.join(self.folder, "html", "race", "*.HTM"))
                   if not r.endswith("_Graphic.HTM")]
        check(len(reports) == 1, f"race reports {reports}")
        table = Table()
        with open(reports[0], encoding="cp1252") as f:
            table.feed(f.read())
        return table

    def color_names(self):
        """Upper-cased colour name of each lane, as the reports write it."""
        c = self.config()
        language = c["parameters"].get("language", "language_pt")
        names = {}
        for lane in range(1, 9):
            name = c["colors_names"][c["slots"][f"color_{lane}"]]
            if name.startswith("%lang%"):
                name = c[language][name[len("%lang%"):]]
            names[name.upper()] = lane
        return names

    def race_ranking(self):
        """(lane, laps, best text) of the one race report, leader first."""
        table = self.race_report()
        lanes = self.color_names()
        return [(lanes[row[6].upper()], int(row[2]), row[4]) for row in table.rows[1:] if len(row) >= 7]

    def lap_log(self):
        """The rows of the one lap log file under laps/."""
        files = glob.glob(os.path.join(self.folder, "laps", "*.CSV"))
        check(len(files) == 1, f"lap logs {files}")
        with open(files[0], encoding="cp1252", newline="") as f:
            text = f.read()
        check(text.endswith("\r\n"), "the lap log's last line is cut")
        return list(csv.DictReader(io.StringIO(text)))

    def close(self):
        if getattr(self, "program", None) and self.program.poll() is None:
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.program.kill()
        end_processes(self.procs)
        if self.dead_master is not None:
            os.close(self.dead_master)
        shutil.rmtree(self.dir, ignore_errors=True)


class Table(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.cell, self.links = [], None, []

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            self.links += [value for name, value in attrs if name == "href"]
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell.strip())
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


# --- the scenarios ---

def race(rig):
    rig.key("F2")
    wait_for("race enter", lambda: "race enter" in rig.log())
    wait_for("the race waiting for its start", rig.window_shown("RACE - SESSION"))
    rig.key("F11")
    wait_for("the warm-up ready", rig.window_shown("RACE - WARMUP"))
    rig.key("F11")  # the warm-up skipped: the countdown starts again
    wait_for("the countdown", rig.window_shown("RACE - SESSION"))
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    wait_for("a few laps", lambda: min(rig.status()[1]) >= 3, interval=0.05)
    rig.screenshot("race_running")
    wait_for("race exit", lambda: "race exit" in rig.log())
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    relays, crossings = rig.status()
    check(relays == [], f"relays left on: {relays}")

    records = rig.usage_records()
    check(len(records) == 8 and all(k == 2 for k, _, _ in records), f"usage records {records}")
    check(sorted(l for _, _, l in records) == list(range(1, 9)), f"usage lanes {records}")

    report = rig.race_ranking()
    laps = {lane: n for lane, n, _ in report}
    # The first crossing of each lane starts its timing; every later one is a lap.
    expected = {lane: crossings[lane - 1] - 1 for lane in range(1, 9)}
    check(laps == expected, f"report laps {laps}, simulator crossings - 1 {expected}")

    # The lap log holds exactly the report's laps, and the report's best.
    logged = rig.lap_log()
    best = {lane: text for lane, _, text in report}
    for lane in range(1, 9):
        mine = [r for r in logged if r["lane"] == str(lane)]
        check(len(mine) == laps[lane], f"lane {lane}: {len(mine)} logged laps, report {laps[lane]}")
        check([int(r["lap"]) for r in mine] == list(range(1, len(mine) + 1)), f"lane {lane} lap numbers")
        # The first lap after the start is never the race's best.
        fastest = min(mine[1:], key=lambda r: int(r["lap_time"]))["lap_time_text"]
        check(fastest == best[lane], f"lane {lane}: logged best {fastest}, report {best[lane]}")
        marked = [r["lap_time_text"] for r in mine if r["best"] == "1"]
        check(marked and marked[-1] == best[lane], f"lane {lane}: laps marked best {marked}, report {best[lane]}")
    charts = glob.glob(os.path.join(rig.folder, "html", "race", "*_Graphic.HTM"))
    check(len(charts) == 1, f"lap charts {charts}")
    # The chart has the report's best laps, and the report links to it.
    chart = Table()
    with open(charts[0], encoding="cp1252") as f:
        chart.feed(f.read())
    charted = {int(row[0]): row[4] for row in chart.rows[1:] if len(row) >= 5}
    check(charted == best, f"chart's best laps {charted}, report's {best}")
    linked = [urllib.parse.unquote(href) for href in rig.race_report().links]
    check("./" + os.path.basename(charts[0]) in linked, f"report links {linked}, chart {charts[0]}")


def qualifying(rig):
    rig.key("F1")
    wait_for("qualifying enter", lambda: "qualifying enter" in rig.log())
    wait_for("the run waiting for its start", rig.window_shown("QUALIFYING - SESSION"))
    wait_for("lane 4 powered", lambda: rig.status()[0] == [4])
    wait_for("a few laps", lambda: rig.status()[1][3] >= 4, interval=0.05)
    rig.screenshot("qualifying_running")
    wait_for("qualifying exit", lambda: "qualifying exit" in rig.log())
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
    relays, crossings = rig.status()
    check([c for i, c in enumerate(crossings) if i != 3] == [0] * 7, f"crossings off lane 4: {crossings}")
    records = rig.usage_records()
    check(len(records) == 1 and records[0][0] == 1 and records[0][2] == 4, f"usage records {records}")


def practice(rig):
    rig.key("F3")
    wait_for("practice enter", lambda: "practice enter" in rig.log())
    wait_for("the practice screen", rig.window_shown("PRACTICE"))
    wait_for("the practice screen's keyboard", rig.has_keyboard("PRACTICE"))
    check(rig.status()[0] == [], "a lane powered before any time was added")
    rig.key("plus", "3")
    wait_for("lane 3 powered", lambda: rig.status()[0] == [3])
    wait_for("a few laps", lambda: rig.status()[1][2] >= 4, interval=0.05)
    rig.screenshot("practice_running")
    wait_for("lane 3's time run out", lambda: rig.status()[0] == [])
    wait_for("the stint's records", lambda: [k for k, _, _ in rig.usage_records()] == [7, 3, 11])
    check(all(l == 3 for _, _, l in rig.usage_records()), f"usage lanes {rig.usage_records()}")
    shown = rig.window_count()
    rig.key("Escape")
    wait_for("the abandon question", lambda: rig.window_count() > shown)
    rig.key("y")
    # The report is the practice's last work before it waits for ESC.
    wait_for("the practice report", lambda: glob.glob(os.path.join(rig.folder, "html", "practice", "*.HTM")))
    rig.key("Escape")
    wait_for("practice exit", lambda: "practice exit" in rig.log())
    wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])


def stopped_race(rig):
    """A termination signal during a running race ends it with its lanes cut."""
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    rig.program.send_signal(signal.SIGTERM)
    wait_for("the program ended", lambda: rig.program.poll() is not None)
    log = rig.log()
    check(log.index("race exit") < log.index("system exit"), "the race did not end before the shutdown")
    relays, _ = rig.status()
    check(relays == [], f"relays left on: {relays}")


def folder_files(folder):
    """Every file under the folder with what would show a change, but those a
    running practice writes by itself: the lap log and the club database (lap
    after lap), the usage journal (rewritten every 10 s of console time) and
    the event log."""
    files = {}
    for root, _, names in os.walk(folder):
        if os.path.relpath(root, folder).split(os.sep)[0] in ("laps", "logs"):
            continue
        for name in names:
            if root == folder and name in ("rental.jnl", "club.db", "club.db-wal", "club.db-shm"):
                continue
            st = os.stat(os.path.join(root, name))
            files[os.path.relpath(os.path.join(root, name), folder)] = (st.st_ino, st.st_size, st.st_mtime_ns)
    return files


def read_journal(rig):
    """(date, [(lane, kind, start, seconds)]) of the usage journal; None without one."""
    try:
        with open(os.path.join(rig.folder, "rental.jnl"), encoding="cp1252") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    date = next((l[len("date="):] for l in lines if l.startswith("date=")), None)
    stints = [tuple(int(x) for x in l[len("stint="):].split(",")) for l in lines if l.startswith("stint=")]
    return date, stints


# Calls on a path that only look; an open is a look when it neither writes nor creates.
LOOKING_CALLS = {"access", "faccessat", "faccessat2", "stat", "lstat", "newfstatat", "statx", "statfs",
                 "readlink", "readlinkat", "getcwd", "chdir", "execve", "getxattr", "lgetxattr", "listxattr",
                 "llistxattr", "inotify_add_watch"}
WRITING_OPEN_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")


def folder_changes(trace, folder, allowed, cwd):
    """The calls of an strace -f -y -e trace=%file log that could change a file
    under the folder (open for writing, create, rename, remove, chmod ...),
    but opens of the paths in allowed. cwd: where the traced program started."""
    folder = os.path.realpath(folder)
    changes = []
    with open(trace, errors="replace") as f:
        for line in f:
            call = re.match(r"\s*\d+\s+(\w+)\((.*)", line)
            if not call:
                continue
            name, args = call.groups()
            # Paths as written, a relative one from the directory descriptor
            # printed before it (-y) or else the working directory.
            paths, base = [], cwd
            for decorated, quoted in re.findall(r'<(/[^<>]*)>|"((?:[^"\\]|\\.)*)"', args):
                if decorated:
                    base = decorated
                    paths.append(decorated)
                elif quoted:
                    paths.append(os.path.normpath(os.path.join(base, quoted)))
            if name == "chdir" and paths and "= 0" in args:
                cwd = paths[0]
            mine = [p for p in paths if p == folder or p.startswith(folder + os.sep)]
            if not mine or name in LOOKING_CALLS:
                continue
            if name in ("open", "openat", "openat2"):
                if not any(flag in args for flag in WRITING_OPEN_FLAGS) or all(p in allowed for p in mine):
                    continue
            changes.append(line.strip())
    return changes


def second_program(rig):
    """A second start on the same folder says who runs it and touches nothing:
    it neither writes a file of the folder nor takes over the live usage journal."""
    rig.key("F3")
    wait_for("the practice screen's keyboard", rig.has_keyboard("PRACTICE"))
    rig.key("plus", "3")
    wait_for("lane 3 powered", lambda: rig.status()[0] == [3])
    wait_for("the sale's record", lambda: [k for k, _, _ in rig.usage_records()][:1] == [7])
    wait_for("the stint in the usage journal", lambda: (read_journal(rig) or (None, []))[1])
    before = folder_files(rig.folder)
    journal = read_journal(rig)
    shown = set(rig.visible_windows())
    strace = shutil.which("strace")
    check(strace, "strace is missing (scripts/setup installs it)")
    trace = os.path.join(rig.dir, "second.trace")
    second = rig.spawn([strace, "-f", "-qq", "--seccomp-bpf", "-y", "-s", "4096", "-e", "trace=%file", "-o", trace,
                        rig.args.program, "--folder", rig.folder, "--keep-display"],
                       cwd=rig.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    box = wait_for("the second program's box", lambda: sorted(set(rig.visible_windows()) - shown))
    subprocess.run(["xdotool", "windowfocus", "--sync", box[-1], "key", "Return"], env=rig.env, check=True)
    try:
        status = second.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the second program did not end after its box")
    err = second.stderr.read()
    check(status == 1, f"second program exit {status}: {err}")
    check("already running" in err and f"process {rig.program.pid}" in err, f"second program said {err!r}")
    check(rig.program.poll() is None, "the first program ended")
    # The stint outlasts the check (200 s of console time are 10 s here), so
    # nothing of the first program's but its journal and logs moved meanwhile.
    check(rig.status()[0] == [3], "lane 3's stint ended before the check: the files below may have moved")
    after = folder_files(rig.folder)
    moved = sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n))
    check(not moved, f"files of the folder changed: {moved}")
    lock = os.path.join(os.path.realpath(rig.folder), "quenvarith.lock")
    changes = folder_changes(trace, rig.folder, {lock}, cwd=rig.dir)
    check(changes == [], "the second program wrote in the folder:\n" + "\n".join(changes))
    # The journal is still the first program's, of the same stint, only ever rewritten by it.
    after = read_journal(rig)
    check(after is not None, "the live usage journal is gone")
    check(after[0] == journal[0] and [s[:3] for s in after[1]] == [s[:3] for s in journal[1]]
          and all(a[3] >= b[3] for a, b in zip(after[1], journal[1])), f"journal {journal} became {after}")
    # The first program's stint goes on and is recorded whole.
    wait_for("lane 3's time run out", lambda: rig.status()[0] == [])
    wait_for("the stint's records", lambda: [k for k, _, _ in rig.usage_records()][-2:] == [3, 11])
    seconds = [amount for kind, amount, _ in rig.usage_records() if kind == 3]
    check(seconds and 200 <= seconds[0] <= 202, f"lane 3 ran {seconds} s of the 200 s sold")


def killed_race(rig):
    """A race killed outright keeps in its lap log every lap counted before."""
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))
    rounds = 6
    for _ in range(rounds):
        for sensor in range(1, 9):
            rig.sim.stdin.write(f"pass {sensor}\n")
        rig.sim.stdin.flush()
        time.sleep(0.25)  # 5 s of console time: more than the minimal lap
    wait_for("every crossing taken", lambda: rig.status()[1] == [rounds] * 8)
    wait_for("every lap counted", lambda: rig.live_laps() == {lane: rounds - 1 for lane in range(1, 9)})
    rig.program.send_signal(signal.SIGKILL)
    rig.program.wait(timeout=20)
    logged = rig.lap_log()
    for lane in range(1, 9):
        mine = [int(r["lap"]) for r in logged if r["lane"] == str(lane)]
        check(mine == list(range(1, rounds)), f"lane {lane}: logged laps {mine}")


def killed_practice(rig):
    """A practice killed outright: the next start writes the usage of the stint it ran."""
    rig.key("F3")
    wait_for("the practice screen", rig.window_shown("PRACTICE"))
    wait_for("the practice screen's keyboard", rig.has_keyboard("PRACTICE"))
    rig.key("a", "3")
    wait_for("lane 3 powered", lambda: rig.status()[0] == [3])
    journal = os.path.join(rig.folder, "rental.jnl")

    def journaled_seconds():
        stints = (read_journal(rig) or (None, []))[1]
        return next((seconds for lane, kind, _, seconds in stints if (lane, kind) == (3, 4)), 0)

    wait_for("20 s of lane use in the journal", lambda: journaled_seconds() >= 20)
    seconds = journaled_seconds()
    rig.program.send_signal(signal.SIGKILL)
    rig.program.wait(timeout=20)
    check([k for k, _, _ in rig.usage_records()] == [8], f"records before the next start {rig.usage_records()}")

    rig.program = rig.spawn([rig.args.program, "--folder", rig.folder, "--keep-display"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    wait_for("the next start-up", lambda: rig.log().count("load modules") >= 2)
    records = rig.usage_records()
    check([(k, l) for k, _, l in records] == [(8, 3), (4, 3), (12, 3)], f"records after the next start {records}")
    check(records[1][1] >= seconds, f"{records[1][1]} s recorded, {seconds} s journaled")
    check(not os.path.exists(journal), "the journal was left behind")
    check("interrupted session" in rig.log(), "the log does not say what was written")


SCENARIOS = {
    "race": (race, {"time_session_race": "20", "time_session_interval": "160", "save_data_race": "1"},
             "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7"),
    "qualifying": (qualifying, {"slot_qualifying": "4", "time_session_qualifying": "20",
                                "time_session_interval": "20", "save_data_qualifying": "1"},
                   "3,3,3,3,3,3,3,3"),
    "stopped_race": (stopped_race, {"time_session_interval": "4"}, "3,3,3,3,3,3,3,3"),
    "killed_race": (killed_race, {"time_session_interval": "4", "time_session_race": "600"}, "0,0,0,0,0,0,0,0"),
    "practice": (practice, {"time_session_practice": "30", "save_data_practice": "1"}, "3,3,3,3,3,3,3,3"),
    "second_program": (second_program, {"time_session_practice": "200"}, "3,3,3,3,3,3,3,3"),
    "killed_practice": (killed_practice, {}, "3,3,3,3,3,3,3,3"),
}


def e2e_arguments(scenarios=None):
    """The command line of an end-to-end script: the scenario to run when
    there are several, the program, the simulator and the screenshots' folder."""
    parser = argparse.ArgumentParser()
    if scenarios:
        parser.add_argument("scenario", choices=scenarios)
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--artifacts", required=True)
    return parser


def run_scenarios(scenarios):
    """Runs the scenario named on the command line: (function, parameters, auto-laps[, rig options])."""
    args = e2e_arguments(scenarios).parse_args()
    scenario, parameters, auto_laps, *options = scenarios[args.scenario]
    return run_on_rig(lambda: Rig(args, parameters, auto_laps, **(options[0] if options else {})), args.scenario,
                      scenario)


def run_on_rig(make_rig, name, body):
    """Makes the rig and runs body(rig); a Failure is printed, with the
    program's log, the windows shown and a screenshot once the rig runs.
    The rig is closed either way; returns the exit code."""
    try:
        rig = make_rig()
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    try:
        body(rig)
    except Failure as failure:
        print("FAILED:", failure)
        print("--- log ---\n" + rig.log())
        print("--- windows ---", rig.windows())
        try:
            rig.screenshot(name + "_failure")
        except Exception:  # noqa: BLE001 - the failure itself matters more
            pass
        return 1
    finally:
        rig.close()
    print(name, "ok")
    return 0


if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS))
