#!/usr/bin/env python3
"""End-to-end: the printer page and the report viewer in the real program on
a private X server, typed on with xdotool.

    pages_e2e.py --program P --sim S --artifacts DIR --ftp-server SCRIPT --championship INI

A fixture championship is opened from the GP list; its results listing is
shown on the printer page, scrolled and printed to a text port that is a
file; its GP report is shown in the viewer and published to a private FTP
server on 127.0.0.1 with the login dialog. Screenshots of both pages are kept.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session_e2e import Failure, Rig, check, wait_for  # noqa: E402

PASSWORD = "secret"  # the club user of tests/support/ftp_server.py


class FtpServer:
    def __init__(self, script, root, work, *options):
        self.log = os.path.join(work, "ftp.log")
        self.proc = subprocess.Popen(["/usr/bin/python3", script, root, *options], stdout=subprocess.PIPE,
                                     stderr=open(self.log, "w"), text=True)
        line = self.proc.stdout.readline().split()
        if len(line) != 2 or line[0] != "port":
            raise Failure("the FTP server did not start")
        self.port = int(line[1])

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def visible_window_ids(rig):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "."], env=rig.env,
                         capture_output=True, text=True).stdout
    return set(out.split())


def focused_name(rig):
    return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=rig.env, capture_output=True,
                          text=True).stdout.strip()


def type_text(rig, text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], env=rig.env, check=True)


def open_page(rig, key, what):
    """Presses key and waits for one more visible window."""
    before = visible_window_ids(rig)
    rig.key(key)
    wait_for(what, lambda: len(visible_window_ids(rig) - before) == 1)


def close_page(rig, what):
    before = visible_window_ids(rig)
    rig.key("Escape")
    wait_for(what, lambda: len(before - visible_window_ids(rig)) == 1)


def wait_printer_page(rig):
    wait_for("the printer page", rig.window_shown("Quenvarith - printer"))
    wait_for("the printer page has the keyboard", lambda: focused_name(rig) == "Quenvarith - printer")


def print_shown_listing(rig, port_file, shot):
    """F6 prints to the text port, here a file: exactly the shown lines with
    CR LF, a page feed after every 60th and at the end."""
    open_page(rig, "F6", "the printed message")
    rig.screenshot(shot)
    close_page(rig, "the message box closed")
    with open(port_file, "rb") as f:
        printed = f.read()
    with open(os.path.join(rig.folder, "printer.txt"), "rb") as f:
        shown = f.read()
    for code in (b"\x1bF", b"\x1bE", b"\x0c", b"\x1b@"):
        shown = shown.replace(code, b"")
    lines = shown.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    expected = b"\x1b@" + b"".join(line + b"\r\n" + (b"\x0c" if (i + 1) % 60 == 0 else b"")
                                   for i, line in enumerate(lines)) + b"\x0c"
    check(printed == expected, f"the port received {printed[:200]!r}... not the shown lines")
    return lines


def run(rig, args, ftp, ftp_root, port_file):
    # The parameters listing is long: it scrolls. System menu F5, parameters F2, print F6.
    open_page(rig, "F5", "the system menu")
    open_page(rig, "F2", "the parameters page")
    rig.key("F6")
    wait_printer_page(rig)
    top = rig.screenshot("printer_page_parameters")
    rig.key("Next", "Next", "Down")
    down = rig.screenshot("printer_page_parameters_scrolled")
    with open(top, "rb") as a, open(down, "rb") as b:
        check(a.read() != b.read(), "Page Down did not scroll the listing")
    lines = print_shown_listing(rig, port_file, "printer_page_printed")
    check(len(lines) > 120, f"the parameters listing has only {len(lines)} lines")
    close_page(rig, "the printer page hidden")
    close_page(rig, "the parameters page hidden")
    close_page(rig, "the system menu hidden")

    # Main menu F4: the GP list; the fixture is the only row, F11 opens its menu.
    shutil.copy(args.championship, os.path.join(rig.folder, "GP_20100315120000.INI"))
    open_page(rig, "F4", "the GP list")
    open_page(rig, "F11", "the GP menu")

    # F6: the GP results listing on the printer page.
    rig.key("F6")
    wait_printer_page(rig)
    rig.screenshot("printer_page")
    lines = print_shown_listing(rig, port_file, "printer_page_gp_printed")
    check(any(b"RESULT GP" in line for line in lines), "the GP listing has no results title")

    # ESC: back to the GP menu.
    close_page(rig, "the printer page hidden")

    # F7: the GP report in the viewer.
    rig.key("F7")
    wait_for("the viewer", rig.window_shown("Quenvarith - viewer"))
    wait_for("the viewer has the keyboard", lambda: focused_name(rig) == "Quenvarith - viewer")
    rig.screenshot("viewer_page")
    rig.key("Next")
    rig.screenshot("viewer_page_down")
    rig.key("Prior")

    # F10: the login dialog; ENTER through server, port, folder and user, then the password.
    rig.key("F10")
    wait_for("the login dialog", rig.window_shown("Quenvarith - FTP"))
    wait_for("the login dialog has the keyboard", lambda: focused_name(rig) == "Quenvarith - FTP")
    rig.key("Return", "Return", "Return", "Return")
    type_text(rig, PASSWORD)
    rig.screenshot("ftp_login")
    dialog = visible_window_ids(rig)
    rig.key("Return")
    wait_for("the login dialog closed", lambda: "Quenvarith - FTP" not in rig.windows())
    wait_for("the publication", lambda: "report published" in rig.log() or "report not published" in rig.log())
    wait_for("the outcome box", lambda: len(visible_window_ids(rig)) >= len(dialog))
    rig.screenshot("viewer_published")
    rig.key("Return")

    check("report published" in rig.log(), "not published:\n" + rig.log())
    reports = [f for f in os.listdir(os.path.join(rig.folder, "html", "gp")) if f.endswith(".HTM")]
    check(len(reports) == 1, f"GP reports {reports}")
    # The folder setting says "Quenvarith"; the server's root had "quenvarith" already.
    uploaded = os.path.join(ftp_root, "quenvarith", reports[0])
    check(os.path.exists(uploaded), f"nothing uploaded: {os.listdir(ftp_root)}")
    with open(uploaded, "rb") as a, open(os.path.join(rig.folder, "html", "gp", reports[0]), "rb") as b:
        check(a.read() == b.read(), "the uploaded report differs from the one on disk")
    check(sorted(os.listdir(ftp_root)) == ["quenvarith"], f"server root {os.listdir(ftp_root)}")

    # The password is in no file of the program folder.
    for folder, _, files in os.walk(rig.folder):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                check(PASSWORD.encode() not in f.read(), f"the password is in {name}")

    publish_to_a_slow_server_listing_too_much(rig, args, ftp_root)

    rig.key("Escape")
    wait_for("the viewer hidden", lambda: "Quenvarith - viewer" not in rig.windows())


def publish_to_a_slow_server_listing_too_much(rig, args, ftp_root):
    """A server that answers late and lists far too much: an ESC typed while
    the publication runs is taken after it, by the outcome box, and the
    viewer stays; the log says why nothing was published."""
    work = tempfile.mkdtemp(prefix="quen-slow-ftp-")
    slow = FtpServer(args.ftp_server, ftp_root, work, "--huge-listing", "50", "--listing-delay", "1.5")
    try:
        rig.key("F10")
        wait_for("the login dialog", rig.window_shown("Quenvarith - FTP"))
        wait_for("the login dialog has the keyboard", lambda: focused_name(rig) == "Quenvarith - FTP")
        rig.key("Return")
        type_text(rig, str(slow.port))  # over the port, which is selected
        rig.key("Return", "Return", "Return")
        type_text(rig, PASSWORD)
        rig.key("Return")
        wait_for("the login dialog closed", lambda: "Quenvarith - FTP" not in rig.windows())
        pages = visible_window_ids(rig)
        wait_for("the root listed", lambda: "NLST" in open(slow.log).read())
        rig.key("Escape")
        wait_for("the publication's end", lambda: "report not published" in rig.log())
        # The outcome box is answered by that ESC: after a moment for it to
        # show, only the pages are left, the viewer with the keyboard.
        time.sleep(1)
        wait_for("the outcome box closed by the ESC typed before it",
                 lambda: visible_window_ids(rig) == pages and focused_name(rig) == "Quenvarith - viewer", timeout=10)
        check("listing is over 1 MB" in rig.log(), "the log does not say why:\n" + rig.log())
    finally:
        slow.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--ftp-server", required=True)
    parser.add_argument("--championship", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="quen-pages-e2e-")
    ftp_root = os.path.join(work, "ftp")
    os.makedirs(os.path.join(ftp_root, "quenvarith"))
    port_file = os.path.join(work, "lpt1.prn")
    ftp = FtpServer(args.ftp_server, ftp_root, work)
    parameters = {"enable_ask_password_system": "0", "enable_ask_password_parameters": "0",
                  "printer_graphic": "0", "printer_port": port_file, "ftp_host": "127.0.0.1",
                  "ftp_port": str(ftp.port), "ftp_path": "Quenvarith", "ftp_user": "club"}
    rig = None
    try:
        rig = Rig(args, parameters, "0,0,0,0,0,0,0,0")
        run(rig, args, ftp, ftp_root, port_file)
    except Failure as failure:
        print("FAILED:", failure)
        if rig:
            print("--- log ---\n" + rig.log())
            print("--- windows ---", rig.windows())
            try:
                rig.screenshot("pages_failure")
            except Exception:  # noqa: BLE001 - the failure itself matters more
                pass
        return 1
    finally:
        if rig:
            rig.close()
        ftp.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("pages ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
