#!/usr/bin/env python3
"""Every test of the build carries exactly one label of what it needs (logic,
screens or e2e), and no label outside the known ones, so that a selection by
label (`ctest -L logic`, `scripts/test --fast`) never silently drops a test."""

import argparse
import json
import subprocess
import sys

KINDS = {"logic", "screens", "e2e"}
# fuzz: the timed fuzz runs; threads: the tests that start threads (the
# ThreadSanitizer run takes them).
KNOWN = KINDS | {"fuzz", "threads"}


def label_problems(tests):
    """One line per test whose labels break the rule."""
    problems = []
    for test in tests:
        labels = set()
        for prop in test.get("properties", []):
            if prop.get("name") == "LABELS":
                labels.update(prop.get("value", []))
        kinds = labels & KINDS
        if len(kinds) != 1:
            problems.append(f"{test['name']}: labels {sorted(labels)}, exactly one of {sorted(KINDS)} expected")
        elif labels - KNOWN:
            problems.append(f"{test['name']}: unknown labels {sorted(labels - KNOWN)}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    listed = subprocess.run([args.ctest, "--show-only=json-v1"], cwd=args.build,
                            capture_output=True, text=True, check=True)
    tests = json.loads(listed.stdout)["tests"]
    problems = label_problems(tests)
    print("\n".join(problems) or f"{len(tests)} tests, each labelled")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
