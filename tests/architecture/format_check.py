#!/usr/bin/env python3
"""Every C++ source of the project is laid out as .clang-format says, so that
a change's diff holds what it changes and nothing of the editor's habits.

    format_check.py --root SRC [--clang-format PROGRAM]

Prints the files that differ and how to mend them (scripts/format). Before
the tree it checks that a plainly misformatted snippet is caught, so a
missing or broken style file cannot make the check pass on nothing. The
layout depends on clang-format's major version: the one Debian 12 ships (14)
is the reference; another version skips the check (exit 77) rather than
failing on its own habits.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

REFERENCE_MAJOR = 14
SOURCE_SUFFIXES = (".cpp", ".h")
# Build folders and the include check's own fixture tree are not the project's sources.
SKIPPED_FOLDERS = {".git", "fixture", "node_modules"}


def find_program(requested):
    for name in ([requested] if requested else []) + ["clang-format-%d" % REFERENCE_MAJOR, "clang-format"]:
        path = shutil.which(name)
        if path:
            return path
    return None


def major_version(program):
    out = subprocess.run([program, "--version"], capture_output=True, text=True).stdout
    match = re.search(r"version (\d+)\.", out)
    return int(match.group(1)) if match else None


def sources(root):
    """The tracked sources when the tree is a git checkout, else every source outside build folders."""
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cpp", "*.h"],
                            capture_output=True)
    if listed.returncode == 0 and listed.stdout:
        names = [n for n in listed.stdout.decode().split("\0") if n]
        return [n for n in names if not set(n.split("/")[:-1]) & SKIPPED_FOLDERS]
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [s for s in subfolders
                         if s not in SKIPPED_FOLDERS and not s.startswith("build")]
        found += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith(SOURCE_SUFFIXES)]
    return sorted(found)


def misformatted(program, root, names):
    """The names among these that clang-format would change."""
    run = subprocess.run([program, "--dry-run", "--Werror", "--style=file"] + names,
                         cwd=root, capture_output=True, text=True)
    if run.returncode == 0:
        return []
    flagged = set(re.findall(r"^(\S+?):\d+:\d+: error:", run.stderr, re.M))
    if not flagged:  # not a layout finding: clang-format itself failed
        sys.exit("clang-format failed: " + run.stderr.strip())
    return sorted(flagged)


def style_catches_a_fault(program, root):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", dir=root, delete=False) as f:
        f.write("int  main( ){return 0;}\n")
        probe = f.name
    try:
        return misformatted(program, root, [os.path.basename(probe)]) != []
    finally:
        os.unlink(probe)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--clang-format")
    args = parser.parse_args()
    program = find_program(args.clang_format)
    if program is None:
        sys.exit("clang-format not found: scripts/setup installs it")
    major = major_version(program)
    if major != REFERENCE_MAJOR:
        print("%s is version %s; the layout is checked with version %d only" % (program, major, REFERENCE_MAJOR))
        return 77
    if not os.path.isfile(os.path.join(args.root, ".clang-format")):
        sys.exit("no .clang-format in " + args.root)
    if not style_catches_a_fault(program, args.root):
        sys.exit("the style file lets a misformatted line pass: the check would check nothing")

    names = sources(args.root)
    batches = [names[i:i + 40] for i in range(0, len(names), 40)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        flagged = sorted(sum(pool.map(lambda b: misformatted(program, args.root, b), batches), []))
    if flagged:
        print("%d of %d sources are not laid out as .clang-format says:" % (len(flagged), len(names)))
        for name in flagged:
            print("  " + name)
        print("mend with: scripts/format (or clang-format -i on the files above)")
        return 1
    print("%d sources laid out as .clang-format says" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
