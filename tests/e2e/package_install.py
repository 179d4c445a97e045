#!/usr/bin/env python3
"""The Debian package as a club installs it: scripts/package builds it and
checks it with lintian, dpkg -i installs it, the installed program says its
version, finds its modules and, under Xvfb against the installed simulated
console, starts on a scratch folder to the main menu; dpkg -r then leaves
nothing of the package behind, only the user's folder. Installing needs root: without root or a
password-less sudo the test says it is skipped (exit 77), and so it does on a
machine where the package is installed already (it would be removed)."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_on_track import Failure, Rig, check  # noqa: E402

SKIP = 77
PACKAGE = "quenvarith"
MODULES = sorted(["quen_crypto", "quen_cups", "quen_curl", "quen_mosquitto", "quen_video_player"])


def as_root():
    """The prefix that runs a command as root, or None when nothing can."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    return None


def installed():
    out = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", PACKAGE], capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() not in ("", "not-installed")


class Steps:
    def __init__(self):
        self.times = []

    def run(self, name, command, **kwargs):
        began = time.monotonic()
        out = subprocess.run(command, capture_output=True, text=True, **kwargs)
        self.times.append((name, time.monotonic() - began))
        if out.returncode != 0:
            raise Failure("%s failed (%d):\n%s%s" % (name, out.returncode, out.stdout[-6000:], out.stderr[-6000:]))
        return out.stdout

    def timed(self, name, action):
        began = time.monotonic()
        result = action()
        self.times.append((name, time.monotonic() - began))
        return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True, help="the package build's own folder")
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    root = as_root()
    if root is None:
        print("SKIPPED: installing a package needs root or a password-less sudo")
        return SKIP
    if installed():
        print("SKIPPED: %s is installed on this machine; this test would remove it" % PACKAGE)
        return SKIP

    steps = Steps()
    work = tempfile.mkdtemp(prefix="quen-package-")
    rig = None
    try:
        env = dict(os.environ, QUEN_PACKAGE_DIR=args.out)
        # Niced: the real-time tests that ctest runs beside it keep their pace.
        built = steps.run("scripts/package (build and lintian)",
                          ["nice", "-n", "10", os.path.join(args.source, "scripts/package")], env=env)
        lint = built[built.index("package: lintian"):]
        print(lint.strip())
        check("package: lintian clean" in lint, "lintian's verdict is missing")
        deb = os.path.join(args.out, "%s_%s_%s.deb" % (PACKAGE, args.version, subprocess.run(
            ["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()))
        check(os.path.exists(deb), deb + " was not built")

        steps.run("dpkg -i", root + ["dpkg", "-i", deb])
        files = steps.run("dpkg -L", ["dpkg", "-L", PACKAGE]).split("\n")
        files = [f for f in files if f and os.path.isfile(f)]
        print("installed files:\n  " + "\n  ".join(files))
        wanted = ["/usr/bin/quenvarith", "/usr/bin/quenvarith-console-sim",
                  "/usr/lib/udev/rules.d/70-quenvarith-console.rules", "/usr/share/applications/quenvarith.desktop",
                  "/usr/share/icons/hicolor/scalable/apps/quenvarith.svg",
                  "/usr/share/icons/hicolor/48x48/apps/quenvarith.png",
                  "/usr/share/man/man1/quenvarith.1.gz", "/usr/share/man/man1/quenvarith-console-sim.1.gz",
                  "/usr/share/doc/quenvarith/README.md.gz", "/usr/share/doc/quenvarith/copyright"] + [
                  "/usr/lib/quenvarith/%s.so" % m for m in MODULES] + [
                  "/usr/share/quenvarith/%s.wav" % s for s in
                  ("beep_long_lo", "beep_short_hi", "beep_short_lo", "beep_short_lap")]
        missing = [f for f in wanted if f not in files]
        check(not missing, "not installed: %s" % missing)

        # The installed program finds every module it loads at a part's first use.
        modules = steps.run("quenvarith --modules", ["quenvarith", "--modules"]).split("\n")
        check(sorted(l for l in modules if l) == ["%s: /usr/lib/quenvarith/%s.so" % (m, m) for m in MODULES],
              "--modules said %s" % modules)

        version = steps.run("quenvarith --version", ["quenvarith", "--version"]).strip()
        check(version == "quenvarith " + args.version, "--version said " + version)
        home = os.path.join(work, "home")
        os.makedirs(home)
        where = steps.run("quenvarith --where", ["quenvarith", "--where"],
                          env=dict(os.environ, HOME=home, XDG_DATA_HOME="")).strip()
        check(where == os.path.join(home, ".local/share/quenvarith"), "--where said " + where)

        # The installed program and simulated console, on a scratch folder.
        program_args = argparse.Namespace(program="/usr/bin/quenvarith", sim="/usr/bin/quenvarith-console-sim",
                                          shot=None, artefacts=None)
        rig = Rig(program_args, work)

        def start():
            rig.start_xvfb()
            rig.start_sim()
            rig.write_config()
            rig.start_program()
        steps.timed("start to the main menu under Xvfb", start)
        check("communication active" in rig.log_lines(), "the simulated console did not answer: %s" % rig.log_lines())
        rig.close()
        user_files = sorted(os.listdir(rig.folder))

        steps.run("dpkg -r", root + ["dpkg", "-r", PACKAGE])
        left = [f for f in files if os.path.lexists(f)]
        check(not left, "left behind by dpkg -r: %s" % left)
        for folder in ("/usr/share/quenvarith", "/usr/share/doc/quenvarith"):
            check(not os.path.exists(folder), folder + " is left behind")
        check(not installed(), "dpkg still knows the package")
        check(sorted(os.listdir(rig.folder)) == user_files and "config.ini" in user_files,
              "the user's folder changed with the package's removal")
        print("times: " + ", ".join("%s %.1f s" % t for t in steps.times))
        print("package install ok")
        return 0
    except Failure as failure:
        print("FAILED:", failure)
        print("times: " + ", ".join("%s %.1f s" % t for t in steps.times))
        return 1
    finally:
        if rig:
            rig.close()
        if installed():
            subprocess.run(root + ["dpkg", "-r", PACKAGE], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
