#!/usr/bin/env python3
"""The real program under Xvfb (no window manager) against the simulated
console on a pseudo-terminal, typed on with xdotool: start-up to the main
menu, quitting, the console refusal, the tests page (sensors and relays), the
track-button setting and the voices page."""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e_rig import (Failure, check, end_processes, focused_window, press, spawn, start_xvfb,  # noqa: E402,F401
                     type_text, wait_for)

SENSOR3 = (510 + 21, 289 + 16)  # centre of sensor indicator 3 on the tests page
RELAY3 = (510 + 21, 328 + 16)
RED, WHITE = "#ff0000", "#ffffff"


class Rig:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.folder = os.path.join(work, "club")
        self.link = os.path.join(work, "console-tty")
        self.log_file = None
        os.makedirs(self.folder)
        xdg = os.path.join(work, "xdg")
        os.makedirs(xdg, mode=0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=xdg, HOME=work)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.procs = []
        self.sim_lines = []

    # --- the pieces -------------------------------------------------------
    def start_xvfb(self, size="1024x768"):
        start_xvfb(self.procs, self.env, size)

    def start_sim(self, options=()):
        self.sim = spawn(self.procs, [self.args.sim, "--link", self.link, "--verbose", *options], None,
                         stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.sim.stdout.readline()
        threading.Thread(target=self._read_sim, daemon=True).start()
        wait_for("the console link", lambda: os.path.exists(self.link))

    def _read_sim(self):
        for line in self.sim.stderr:
            self.sim_lines.append(line.strip())

    def sim_command(self, line):
        self.sim.stdin.write(line + "\n")
        self.sim.stdin.flush()

    def sim_status(self):
        before = len(self.sim_lines)
        self.sim_command("status")
        return wait_for("the console status",
                        lambda: next((l for l in self.sim_lines[before:] if l.startswith("relays on:")), None))

    def console_exchange3(self, command, a1, a2):
        """Talks to the simulated console directly (when the program holds no link)."""
        fd = os.open(self.link, os.O_RDWR | os.O_NOCTTY)
        try:
            tty.setraw(fd)
            termios.tcflush(fd, termios.TCIOFLUSH)
            os.write(fd, bytes([command, a1, a2]))
            reply = b""
            end = time.time() + 2
            while len(reply) < 6 and time.time() < end:
                ready, _, _ = select.select([fd], [], [], 0.1)
                if ready:
                    reply += os.read(fd, 6 - len(reply))
            check(len(reply) == 6, "the console gave %d bytes" % len(reply))
            return reply[1]
        finally:
            os.close(fd)

    def write_config(self, live=True, parameters=()):
        with open(os.path.join(self.folder, "config.ini"), "wb") as f:
            f.write(("[parameters]\r\ncomm_type=RS232\r\ncomm_port=%s\r\n%s"
                     "[live_timing]\r\nenabled=%d\r\naddress=127.0.0.1\r\nport=0\r\n" %
                     (self.link, "".join("%s=%s\r\n" % p for p in parameters), live)).encode())

    def start_program(self):
        self.program = spawn(self.procs, [self.args.program, "--folder", self.folder], self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        logs = os.path.join(self.folder, "logs")
        self.log_file = wait_for("the day's log", lambda: next(
            (os.path.join(logs, n) for n in os.listdir(logs)), None) if os.path.isdir(logs) else None)
        wait_for("the console check at start-up", lambda: any("communication" in l and "active" in l
                                                              for l in self.log_lines()))
        self.main_menu = wait_for("the main menu with the keyboard", lambda: self.focus_named("Quenvarith"))

    # --- which window has the keyboard ----------------------------------------
    # A loaded machine shows a window, and gives it the keyboard, some time
    # after the key that opens it: every key waits for its window.
    def focus(self):
        """(id, name) of the window that has the keyboard; names are empty for the untitled boxes."""
        return focused_window(self.env)

    def focus_named(self, name):
        f = self.focus()
        return f[0] if f and f[1] == name else None

    def focus_id(self):
        f = self.focus()
        return f[0] if f else None

    def key_to_new_window(self, key, *left):
        """Presses key and waits until a window other than left (and the one
        that had the keyboard) has it; returns that window."""
        before = self.focus_id()
        self.keys(key, pause=0)
        gone = set(left) | {before}
        return wait_for("a new window after " + key, lambda: (lambda f: f if f and f not in gone else None)(
            self.focus_id()))

    def key_back_to(self, key, window, what):
        self.keys(key, pause=0)
        try:
            wait_for(what, lambda: self.focus_id() == window)
        except Failure as failure:
            raise Failure("%s (window %s has the keyboard, not %s)" % (failure, self.focus(), window))

    # --- looking and typing -------------------------------------------------
    def log_lines(self):
        with open(self.log_file, encoding="cp1252") as f:
            return [line.rstrip("\r\n")[22:] for line in f if line.strip()]

    def keys(self, *names, pause=0.4):
        for name in names:
            press(self.env, name, delay=60)
            time.sleep(pause)

    def type(self, text):
        type_text(self.env, text, delay=60)
        time.sleep(0.3)

    def shot(self, name, *points):
        path = os.path.join(self.args.artefacts, name)
        out = subprocess.run([self.args.shot, path] + ["%d,%d" % p for p in points], env=self.env,
                             capture_output=True, text=True)
        check(out.returncode == 0, "screenshot failed: " + out.stderr)
        return out.stdout.split()

    def running(self):
        return self.program.poll() is None

    def close(self):
        end_processes(self.procs, wait=5)


def scenario(rig):
    rig.start_xvfb()
    rig.start_sim()
    rig.console_exchange3(0x60, 0, 77)  # a track-button value the program must read
    rig.write_config()
    rig.start_program()

    lines = rig.log_lines()
    check(lines[:3] == ["system enter", "configurations", "load modules"] or
          (lines[:2] == ["system enter", "configurations"] and "load modules" in lines), lines)
    # The live-timing server starts once the console is open.
    check(lines[-1].startswith("live timing at http://127.0.0.1:"), lines)
    # Lanes a killed program left powered are cut as soon as the console answers.
    check(lines[-4:-1] == ["communication rs232", "communication active", "all relays off"], lines)
    wait_for("the main menu's colours",
             lambda: rig.shot("main_menu.png", (354, 331), (354, 292)) == ["#ffff00", "#3a6ea5"])

    # ESC then N: still running.
    main_menu = rig.main_menu
    rig.key_to_new_window("Escape")
    rig.key_back_to("n", main_menu, "the main menu after N")
    check(rig.running(), "the program quit on N")

    # F1 with a silent console: refused, logged, told.
    before = len(rig.sim_lines)
    rig.sim_command("silence 3")
    wait_for("the simulator silent", lambda: any(l.startswith("silent for") for l in rig.sim_lines[before:]))
    silent_since = time.time()
    rig.keys("F1")
    wait_for("the refusal in the log", lambda: rig.log_lines()[-1] == "qualifying : communication not active")
    wait_for("the console-inactive message",
             lambda: rig.shot("console_inactive.png", (272 + 33, 284 + 35)) == ["#3a6ea5"])
    rig.key_back_to("Return", main_menu, "the main menu after the message")
    # The simulator answers again once its three seconds are over.
    time.sleep(max(0.0, 4.0 - (time.time() - silent_since)))

    # System menu, tests page: a car crossing sensor 3 lights it.
    system = rig.key_to_new_window("F5")
    rig.key_to_new_window("F3", main_menu)
    wait_for("the tests page", lambda: rig.shot("tests_page.png", SENSOR3) in (["#ffffff"], ["#ff0000"]))
    stop = threading.Event()

    def crossings():
        while not stop.is_set():
            rig.sim_command("pass 3")
            time.sleep(0.005)

    pump = threading.Thread(target=crossings)
    pump.start()
    try:
        lit = None
        lit = wait_for("sensor 3 to light", lambda: rig.shot("tests_page.png", SENSOR3) == [RED])
        check(lit, "sensor 3 did not light")
    finally:
        stop.set()
        pump.join()
    # Alt+3 switches relay 3 in the console.
    rig.keys("alt+3")
    wait_for("relay 3 on in the console", lambda: " 3" in rig.sim_status().split("|")[0])
    wait_for("relay 3 shown on", lambda: rig.shot("tests_page_relay3.png", RELAY3) == [RED])
    rig.keys("alt+3")
    wait_for("relay 3 off in the console", lambda: " 3" not in rig.sim_status().split("|")[0])
    rig.key_back_to("Escape", system, "the system menu after the tests page")
    check(rig.running(), "the tests page's ESC ended the program")

    # Track button: asks the password, shows 77, stores 300 as 44.
    password = rig.key_to_new_window("F6", main_menu)
    rig.type("1234")
    rig.key_to_new_window("Return", system, main_menu, password)  # the value box
    rig.type("300")
    rig.key_back_to("Return", system, "the system menu after the track button")

    # Voices: the second voice of the list lands in config.ini.
    password = rig.key_to_new_window("F7", main_menu)
    rig.type("1234")
    rig.key_to_new_window("Return", system, main_menu, password)  # the voices page
    rig.shot("voices_page.png")
    rig.keys("Down", "Down", "Return")

    def stored_voice():
        with open(os.path.join(rig.folder, "config.ini"), encoding="cp1252") as f:
            return next((l.strip()[len("voice_selected="):] for l in f if l.lower().startswith("voice_selected=")), "")

    chosen = [wait_for("a voice in config.ini", stored_voice)]
    names = subprocess.run(["espeak-ng", "--voices"], capture_output=True, text=True).stdout.splitlines()[1:]
    known = {n.split()[3].replace("_", " ").upper() for n in names if len(n.split()) > 3}
    check(chosen[0] in known, "stored voice %r is not an installed voice" % chosen[0])

    # Back to the main menu and quit.
    wait_for("the system menu after the voices page", lambda: rig.focus_id() == system)
    rig.key_back_to("Escape", main_menu, "the main menu after the system menu")
    rig.key_to_new_window("Escape")
    rig.keys("y")
    wait_for("the program to end", lambda: not rig.running(), timeout=10)
    check(rig.log_lines()[-1] == "system exit", rig.log_lines()[-3:])
    stored = rig.console_exchange3(ord("_"), 0, 0)
    check(stored == 44, "track button holds %d, not 44" % stored)


def run(scenario, prefix, extra=()):
    """Runs a scenario on a fresh rig from the command line's arguments; the
    exit status of the test. Each name of 'extra' is one more required
    argument, handed to the scenario after the rig."""
    parser = argparse.ArgumentParser()
    for name in ("program", "sim", "shot", "artefacts") + tuple(extra):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    os.makedirs(args.artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix=prefix)
    rig = Rig(args, work)
    try:
        scenario(rig, *(getattr(args, name) for name in extra))
        print("end-to-end ok; screenshots in", args.artefacts)
        return 0
    except Failure as failure:
        print("FAILED:", failure)
        if rig.log_file and os.path.exists(rig.log_file):
            print(open(rig.log_file, encoding="cp1252").read())
        try:
            rig.shot("failure.png")
        except Exception:
            pass
        return 1
    finally:
        rig.close()
        program = getattr(rig, "program", None)
        if program and program.poll() is not None:
            out = program.stdout.read().decode(errors="replace")
            if out.strip():
                print("program output:", out)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run(scenario, "quen-e2e-"))
