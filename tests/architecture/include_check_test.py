#!/usr/bin/env python3
"""The include check on the fixture tree: CMake writes the fixture's map as it
does the project's, and the checker must report exactly the planted faults
and pass everything the link lines allow."""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_check  # noqa: E402

# Kept apart: top from middle's header (included by top.cpp, and by top.h,
# which top.cpp includes), app from middle (reached through top's public
# link), top from base_tools.h and middle from top (neither reached).
APART = [("top", "middle/middle.h"), ("app", "middle"), ("top", "base/base_tools.h"), ("middle", "top")]
# Kept to its users: base's header to base and middle (top.cpp and main.cpp
# include it too), middle's header to middle and top (main.cpp includes it
# itself and through top.h, base through base.cpp and base_tools.h).
ONLY = [("base/base.h", ["base", "middle"]), ("middle/middle.h", ["middle", "top"])]

EXPECTED = [
    "app reaches middle through its links (top), and is kept apart from it",
    'app/main.cpp:1: includes "middle/middle.h", and only middle, top may include it',
    'app/main.cpp:2: includes "top/top.h", which reaches "middle/middle.h", and only middle, top may include it',
    # In angle brackets, through top's link to middle, whose link to base is private.
    'app/main.cpp:3: includes "base/base.h" of base, which app does not reach through its links (top)',
    'app/main.cpp:3: includes "base/base.h", and only base, middle may include it',
    'base/base.cpp:3: includes "middle/middle.h" of middle, which base does not reach through its links (none)',
    'base/base.cpp:3: includes "middle/middle.h", and only middle, top may include it',
    'base/base_tools.h:4: includes "top/top.h" of top, which base does not reach through its links (none)',
    'base/base_tools.h:4: includes "top/top.h", which reaches "middle/middle.h", and only middle, top may include it',
    "link cycle: loop_a -> loop_b -> loop_a",
    'top/top.cpp:1: includes "top/top.h", which reaches "middle/middle.h", and top is kept apart from it',
    # middle links base privately: its users get no base headers.
    'top/top.cpp:3: includes "base/base.h" of base, which top does not reach through its links (middle)',
    'top/top.cpp:3: includes "base/base.h", and only base, middle may include it',
    'top/top.cpp:4: includes "middle/middle.h", and top is kept apart from it',
    'top/top.h:2: includes "middle/middle.h", and top is kept apart from it',
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.build, ignore_errors=True)
    configure = subprocess.run([args.cmake, "-S", args.fixture, "-B", args.build],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if configure.returncode != 0:
        print(configure.stdout)
        print("the fixture tree did not configure")
        return 1
    problems, targets, files = include_check.check(os.path.join(args.build, "library_map.json"), args.fixture, [],
                                                        APART, ONLY)
    print("\n".join(problems))
    if problems != EXPECTED:
        print("expected:\n" + "\n".join(EXPECTED))
        return 1
    if targets != 6 or files != 10:
        print("checked %d targets and %d files; expected 6 targets and every file of the fixture" % (targets, files))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
