#!/usr/bin/env python3
"""The include check: the code of a library includes only its own headers and
those of the libraries its target_link_libraries line reaches (what it links,
and what those link PUBLIC, on down), and no link line closes a cycle.

The libraries, their sources and link lines come from the map CMake writes
(library_map.cmake), so the rule is the build's own. A file belongs to the
library that lists it, or lists a source of the same name beside it, or else
to the one library with sources in its folder (or the nearest folder above).
The includes of a header count as those of the library it belongs to,
whoever includes it.

Usage: include_check.py --map library_map.json --root SOURCE_DIR [--skip FOLDER]...
                        [--apart LIBRARY=TARGET_OR_HEADER]...
                        [--only HEADER=LIBRARY[,LIBRARY...]]...
Targets under a skipped folder (tests, benchmarks) own files but are not
checked. A library kept apart from a target must not reach it through its
links; kept apart from a header, none of its files may include it, directly
or through other headers of the project. A header kept to some libraries
(--only) is included by no other checked target, directly or through other
headers. Exit status 1, with one line per problem, when anything is wrong.
"""

import argparse
import json
import os
import re
import sys

# "…" and <…> alike: a project header in angle brackets is still a project header.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_EXTENSIONS = (".cpp", ".cc", ".cxx", ".c")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}


class Tree:
    def __init__(self, targets, root):
        self.targets = targets
        self.root = os.path.realpath(root)
        self.sources = {}  # target -> set of real paths
        self.owner_of_source = {}
        for name, target in targets.items():
            paths = set()
            for item in target["SOURCES"]:
                if "$<" in item:
                    continue
                path = os.path.realpath(os.path.join(target["folder"], item))
                if self.inside(path):
                    paths.add(path)
                    self.owner_of_source.setdefault(path, []).append(name)
            self.sources[name] = paths
        self.folders = {}  # folder -> targets with sources in it
        for name, paths in self.sources.items():
            for path in paths:
                self.folders.setdefault(os.path.dirname(path), set()).add(name)
        self.owners = {}

    def inside(self, path):
        return path == self.root or path.startswith(self.root + os.sep)

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def prefer_libraries(self, names):
        libraries = {n for n in names if self.targets[n]["type"] in LIBRARY_TYPES}
        return libraries or set(names)

    def owner(self, path):
        """(target or None, problem or None)"""
        if path not in self.owners:
            self.owners[path] = self.find_owner(path)
        return self.owners[path]

    def find_owner(self, path):
        listed = self.owner_of_source.get(path)
        if not listed:
            stem = os.path.splitext(path)[0]
            listed = [n for ext in SOURCE_EXTENSIONS for n in self.owner_of_source.get(stem + ext, [])]
        if not listed:
            folder = os.path.dirname(path)
            while self.inside(folder) and folder not in self.folders:
                folder = os.path.dirname(folder)
            listed = self.folders.get(folder, [])
        candidates = self.prefer_libraries(set(listed))
        if not candidates:
            return None, None
        if len(candidates) > 1:
            return None, "%s: belongs to no single library (%s share its folder); list it in its library's sources" % (
                self.relative(path), ", ".join(sorted(candidates)))
        return next(iter(candidates)), None


def link_items(items, targets, public_only):
    """Project targets named in a link property; $<LINK_ONLY:x> is a private
    link of a static library, which gives no headers to its users."""
    names = []
    for item in items:
        if item.startswith("::@"):  # CMake's marker of a link made from another folder
            continue
        if item.startswith("$<LINK_ONLY:") and item.endswith(">"):
            if public_only:
                continue
            item = item[len("$<LINK_ONLY:"):-1]
        if item in targets:
            names.append(item)
    return names


def allowed_libraries(name, targets):
    reached = set()
    pending = link_items(targets[name]["LINK_LIBRARIES"], targets, public_only=False)
    while pending:
        library = pending.pop()
        if library in reached:
            continue
        reached.add(library)
        pending.extend(link_items(targets[library]["INTERFACE_LINK_LIBRARIES"], targets, public_only=True))
    return reached


def link_cycles(targets):
    edges = {n: sorted(set(link_items(t["LINK_LIBRARIES"], targets, public_only=False))) for n, t in targets.items()}
    cycles, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in edges[node]:
            if state.get(nxt) == "open":
                cycles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return ["link cycle: " + " -> ".join(cycle) for cycle in cycles]


def resolve(include, including_file, tree, quoted):
    for base in (tree.root, os.path.dirname(including_file)) if quoted else (tree.root,):
        path = os.path.realpath(os.path.join(base, include))
        if os.path.isfile(path) and tree.inside(path):
            return path
    return None  # a generated or system header


def apart_problems(rules, only_rules, targets, tree, allowed, checked):
    """The rules LIBRARY=TARGET (no link reaches it) and LIBRARY=HEADER (no
    include reaches it, also through other headers), and HEADER=LIBRARY,...
    (no other checked target's include reaches it)."""
    problems = []
    closures = {}

    def closure(path):
        """The project headers a file includes, on down."""
        if path in closures:
            return closures[path]
        closures[path] = set()  # a header that includes itself ends here
        reached = set()
        for _, include, target_path in includes_of(path, tree):
            reached.add(target_path)
            reached |= closure(target_path)
        closures[path] = reached
        return reached

    def header_path(what, problem):
        path = os.path.realpath(os.path.join(tree.root, what))
        if not os.path.isfile(path):
            problems.append(problem % what)
            return None
        return path

    def reaching_includes(library, header, what, why):
        owned = sorted(p for p in tree.sources[library])
        for folder in {os.path.dirname(p) for p in owned}:
            owned.extend(os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith((".h", ".hpp")))
        for path in sorted(set(owned)):
            if tree.owner(path)[0] != library:
                continue
            for number, include, target_path in includes_of(path, tree):
                if target_path == header:
                    problems.append('%s:%d: includes "%s", and %s' % (tree.relative(path), number, include, why))
                elif header in closure(target_path):
                    problems.append('%s:%d: includes "%s", which reaches "%s", and %s' % (
                        tree.relative(path), number, include, what, why))

    for library, what in rules:
        if library not in targets:
            problems.append("kept apart: %s is no target" % library)
            continue
        if what in targets:
            if what in allowed.get(library, allowed_libraries(library, targets)):
                links = sorted(link_items(targets[library]["LINK_LIBRARIES"], targets, public_only=False))
                problems.append("%s reaches %s through its links (%s), and is kept apart from it" % (
                    library, what, ", ".join(links)))
            continue
        header = header_path(what, "kept apart: %s is neither a target nor a header")
        if header is not None:
            reaching_includes(library, header, what, "%s is kept apart from it" % library)

    for what, libraries in only_rules:
        unknown = [name for name in libraries if name not in targets]
        if unknown:
            problems.append("kept to its users: %s is no target" % ", ".join(unknown))
            continue
        header = header_path(what, "kept to its users: %s is no header")
        if header is None:
            continue
        why = "only %s may include it" % ", ".join(libraries)
        for library in checked:
            if library not in libraries:
                reaching_includes(library, header, what, why)
    return problems


def includes_of(path, tree):
    """(line number, include text, real path) of the project headers a file includes."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    found = []
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        include = match.group(1) or match.group(2)
        target_path = resolve(include, path, tree, quoted=match.group(1) is not None)
        if target_path is not None:
            found.append((number, include, target_path))
    return found


def check(map_file, root, skipped_folders, apart=(), only=()):
    with open(map_file, encoding="utf-8") as f:
        targets = json.load(f)
    tree = Tree(targets, root)
    skipped = [os.path.join(tree.root, folder) for folder in skipped_folders]

    def is_skipped(name):
        folder = os.path.realpath(targets[name]["folder"])
        return any(folder == s or folder.startswith(s + os.sep) for s in skipped)

    checked = sorted(n for n in targets if not is_skipped(n))
    allowed = {n: allowed_libraries(n, targets) for n in checked}
    problems = link_cycles(targets)
    pending = sorted(p for n in checked for p in tree.sources[n])
    # Headers beside the sources, also those only the tests include.
    for folder in {os.path.dirname(p) for p in pending}:
        pending.extend(os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith((".h", ".hpp")))
    seen = set(pending)
    while pending:
        path = pending.pop()
        owner, problem = tree.owner(path)
        if problem:
            problems.append(problem)
        if owner not in allowed:
            continue
        for number, include, target_path in includes_of(path, tree):
            if target_path not in seen:
                seen.add(target_path)
                pending.append(target_path)
            included_owner, problem = tree.owner(target_path)
            if problem:
                problems.append(problem)
            if included_owner is None or included_owner == owner or included_owner in allowed[owner]:
                continue
            links = sorted(link_items(targets[owner]["LINK_LIBRARIES"], targets, public_only=False))
            problems.append('%s:%d: includes "%s" of %s, which %s does not reach through its links (%s)' % (
                tree.relative(path), number, include, included_owner, owner, ", ".join(links) or "none"))
    problems.extend(apart_problems(apart, only, targets, tree, allowed, checked))
    problems = sorted(set(problems))
    return problems, len(checked), len(seen)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--skip", action="append", default=[])
    parser.add_argument("--apart", action="append", default=[], metavar="LIBRARY=TARGET_OR_HEADER")
    parser.add_argument("--only", action="append", default=[], metavar="HEADER=LIBRARY[,LIBRARY...]")
    args = parser.parse_args()
    rules = [tuple(rule.split("=", 1)) for rule in args.apart]
    if any(len(rule) != 2 for rule in rules):
        parser.error("--apart takes LIBRARY=TARGET_OR_HEADER")
    only = [tuple(rule.split("=", 1)) for rule in args.only]
    if any(len(rule) != 2 or not rule[1] for rule in only):
        parser.error("--only takes HEADER=LIBRARY[,LIBRARY...]")
    only = [(header, libraries.split(",")) for header, libraries in only]
    problems, libraries, files = check(args.map, args.root, args.skip, rules, only)
    for problem in problems:
        print(problem)
    if problems:
        print("include check: %d problem(s)" % len(problems))
        return 1
    print("include check: %d files of %d targets, every include allowed by the link lines, %d kept apart, "
          "%d header(s) kept to their users" % (files, libraries, len(rules), len(only)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
