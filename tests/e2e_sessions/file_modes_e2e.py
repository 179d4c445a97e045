#!/usr/bin/env python3
"""End-to-end: the modes of everything the program writes, over 20 starts of
the real program, each through a short race and out with ESC, as in
session_e2e.py. Every other start runs under umask 077, what the sound
library sets for a moment on its own thread: a file made without its own
mode would then be its owner's only.

    file_modes_e2e.py starts --program P --sim S --artifacts DIR
"""
import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session_e2e import BOX, check, die_with_test, run_scenarios, wait_for  # noqa: E402

STARTS = 20
OWNER_ONLY = {"config.ini"}  # it holds the operator password's digest


def modes(folder):
    """relative path -> octal mode of every folder and file under the program folder."""
    found = {".": stat.S_IMODE(os.stat(folder).st_mode)}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = stat.S_IMODE(os.lstat(path).st_mode)
    return found


def wrong_modes(folder):
    wrong = []
    for path, mode in sorted(modes(folder).items()):
        is_dir = os.path.isdir(os.path.join(folder, path))
        expected = 0o755 if is_dir else 0o600 if path in OWNER_ONLY else 0o644
        if mode != expected:
            wrong.append(f"{path} {mode:o} (not {expected:o})")
    return wrong


def output(rig):
    with open(os.path.join(rig.dir, "program.out"), errors="replace") as f:
        return f.read()[-2000:]


def start_program(rig, narrow):
    def prepare():
        die_with_test()
        os.umask(0o077 if narrow else 0o022)

    rig.program = subprocess.Popen([rig.args.program, "--folder", rig.folder, "--keep-display"], env=rig.env,
                                   preexec_fn=prepare, stdout=open(os.path.join(rig.dir, "program.out"), "a"),
                                   stderr=subprocess.STDOUT)
    rig.procs.append(rig.program)


def starts(rig):
    races = 0
    for start in range(STARTS):
        if start > 0:
            start_program(rig, narrow=start % 2 == 1)
            wait_for("the main menu", lambda: rig.program.poll() is not None or rig.has_keyboard("Quenvarith")())
            check(rig.program.poll() is None, f"start {start + 1} ended with {rig.program.returncode}: {output(rig)}")
        rig.key("F2")
        wait_for("race enter", lambda: rig.log().count("race enter") > races)
        races += 1
        wait_for("race exit", lambda: rig.log().count("race exit") == races, timeout=90)
        wait_for("the main menu again", lambda: rig.windows() == ["Quenvarith"])
        wait_for("the main menu's keyboard", rig.has_keyboard("Quenvarith"))
        shown = rig.window_count()
        rig.key("Escape")
        wait_for("the quit question", lambda: rig.window_count() > shown)
        wait_for("the quit question's keyboard", rig.has_keyboard(BOX))
        rig.key("y")
        wait_for("the program ended", lambda: rig.program.poll() is not None)
        wrong = wrong_modes(rig.folder)
        check(not wrong, f"start {start + 1}: " + ", ".join(wrong))
    written = modes(rig.folder)
    # What the races wrote is there to be checked: lap logs, reports, lap charts, usage.
    for kind in ("laps", os.path.join("html", "race"), "rental.dat"):
        check(kind in written, f"nothing written at {kind}: {sorted(written)}")


SCENARIOS = {
    "starts": (starts, {"time_session_race": "10", "time_session_interval": "4", "save_data_race": "1"},
               "3,3,3,3,3,3,3,3"),
}

if __name__ == "__main__":
    sys.exit(run_scenarios(SCENARIOS))
