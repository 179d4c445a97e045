#!/usr/bin/env python3
"""Measures the program's start-up time to a shown main menu and its resident
memory there, under Xvfb against the simulated console. Not a test: it prints
the figures.

    measure_startup.py --program BUILD/app/quenvarith
                       --sim BUILD/console/sim/quenvarith-console-sim [--runs 5]
                       [--usage-records N [--usage-days D]]
                       [--live-timing on|off] [--race] [--mappings N]

With --live-timing (default on) the live-timing server runs on the
loopback, or not at all. With --race, every run then also starts a race
from the main menu (F2, and F2 again to skip the countdown) with cars
lapping on all eight lanes, and reads the memory ten seconds after the
lanes got power. --mappings prints the N largest parts of the last run's
memory at the main menu (and in the race), summed per file.

With --usage-records, every start finds a rental.dat of N records spread
evenly over the last D days (default 1096: three years of a club's use),
which start-up prunes to the last usage_preserve_days days.
"""

import argparse
import datetime
import os
import struct
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_on_track import Rig  # noqa: E402


def usage_file(records, days):
    """The bytes of rental.dat: day/month/year dates (the C locale's), oldest first."""
    today = datetime.date.today()
    chunks = []
    for i in range(records):
        day = today - datetime.timedelta(days=days - 1 - i * days // records)
        date = day.strftime("%d/%m/%Y").encode()
        chunks.append(struct.pack("<B11siii", len(date), date, 1 + i % 14, 60, 1 + i % 8))
    return b"".join(chunks)


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return next(int(l.split()[1]) for l in status if l.startswith("VmRSS:"))


def largest_mappings(pid, count):
    """(KiB resident, name) of the mappings summed per file, largest first."""
    sums, name = {}, None
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            fields = line.split()
            if fields and "-" in fields[0] and not fields[0].endswith(":"):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
            elif fields and fields[0] == "Rss:":
                sums[name] = sums.get(name, 0) + int(fields[1])
    return sorted(((kib, n) for n, kib in sums.items()), reverse=True)[:count]


def print_mappings(title, mappings):
    print(title)
    for kib, name in mappings:
        print("  %7d KiB  %s" % (kib, name))


CARS = "3.0,3.2,3.4,3.6,3.8,4.0,4.2,4.4"
RACE_SECONDS = 10


def run_race(rig, program):
    """F2 opens the race's countdown, F2 again starts it at once; the
    resident memory some seconds after every lane got power."""
    for _ in range(2):
        subprocess.run(["xdotool", "key", "F2"], env=rig.env, check=True)
        time.sleep(1)
    end = time.monotonic() + 30
    while "1 2 3 4 5 6 7 8" not in rig.sim_status():
        if time.monotonic() > end or program.poll() is not None:
            sys.exit("the race did not start")
        time.sleep(0.2)
    time.sleep(RACE_SECONDS)
    return resident_kib(program.pid)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--usage-records", type=int, default=0)
    parser.add_argument("--usage-days", type=int, default=1096)
    parser.add_argument("--live-timing", choices=("on", "off"), default="on")
    parser.add_argument("--race", action="store_true")
    parser.add_argument("--mappings", type=int, default=0)
    args = parser.parse_args()
    usage = usage_file(args.usage_records, args.usage_days) if args.usage_records else None
    args.shot = args.artefacts = None
    work = tempfile.mkdtemp(prefix="quen-measure-")
    rig = Rig(args, work)
    rig.env["LC_ALL"] = "C"  # the short date format the usage file is written in
    times, memory, racing = [], [], []
    try:
        rig.start_xvfb()
        rig.start_sim(["--auto-laps", CARS] if args.race else [])
        rig.write_config(live=args.live_timing == "on",  # a race long enough to be read running
                         parameters=[("time_session_race", "600")] if args.race else [])
        for run in range(args.runs + 1):  # the first run makes config.ini and warms the caches
            if usage is not None:
                with open(os.path.join(rig.folder, "rental.dat"), "wb") as f:
                    f.write(usage)
                    os.fsync(f.fileno())
            began = time.monotonic()
            program = subprocess.Popen([args.program, "--folder", rig.folder], env=rig.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            while not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Quenvarith"],
                                     env=rig.env, capture_output=True).stdout.strip():
                if program.poll() is not None:
                    sys.exit("the program ended at start-up: " + program.stdout.read().decode(errors="replace"))
                time.sleep(0.005)
            shown = time.monotonic() - began
            time.sleep(2)
            rss = resident_kib(program.pid)
            last = run == args.runs
            if last and args.mappings:
                print_mappings("largest mappings at the main menu:", largest_mappings(program.pid, args.mappings))
            if args.race:
                racing.append(run_race(rig, program) / 1024)
                if last and args.mappings:
                    print_mappings("largest mappings in the race:", largest_mappings(program.pid, args.mappings))
            program.send_signal(signal.SIGTERM)
            program.wait(10)
            if run > 0:
                times.append(shown)
                memory.append(rss / 1024)
            else:
                racing.clear()
        print("start-up to the main menu: median %.0f ms (min %.0f, max %.0f) over %d runs" %
              (statistics.median(times) * 1000, min(times) * 1000, max(times) * 1000, len(times)))
        print("resident memory at the main menu (live timing %s): median %.1f MiB" %
              (args.live_timing, statistics.median(memory)))
        if racing:
            print("resident memory in a running race: median %.1f MiB (min %.1f, max %.1f)" %
                  (statistics.median(racing), min(racing), max(racing)))
    finally:
        rig.close()


if __name__ == "__main__":
    main()
