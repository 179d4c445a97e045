#!/usr/bin/env python3
"""Measures the program's start-up time to a shown main menu and its resident
memory there, under Xvfb against the simulated console. Not a test: it prints
the figures.

    measure_startup.py --program BUILD/app/quenvarith
                       --sim BUILD/console/sim/quenvarith-console-sim [--runs 5]
                       [--usage-records N [--usage-days D]]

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--usage-records", type=int, default=0)
    parser.add_argument("--usage-days", type=int, default=1096)
    args = parser.parse_args()
    usage = usage_file(args.usage_records, args.usage_days) if args.usage_records else None
    args.shot = args.artefacts = None
    work = tempfile.mkdtemp(prefix="quen-measure-")
    rig = Rig(args, work)
    rig.env["LC_ALL"] = "C"  # the short date format the usage file is written in
    times, memory = [], []
    try:
        rig.start_xvfb()
        rig.start_sim()
        rig.write_config()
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
            with open("/proc/%d/status" % program.pid) as status:
                rss = next(int(l.split()[1]) for l in status if l.startswith("VmRSS:"))
            program.send_signal(signal.SIGTERM)
            program.wait(10)
            if run > 0:
                times.append(shown)
                memory.append(rss / 1024)
        print("start-up to the main menu: median %.0f ms (min %.0f, max %.0f) over %d runs" %
              (statistics.median(times) * 1000, min(times) * 1000, max(times) * 1000, len(times)))
        print("resident memory at the main menu: median %.1f MiB" % statistics.median(memory))
    finally:
        rig.close()


if __name__ == "__main__":
    main()
