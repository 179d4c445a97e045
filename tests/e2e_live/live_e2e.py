#!/usr/bin/env python3
"""The live-timing page in a real browser while the real program runs a race
on the simulated console: headless Chromium driven through chromedriver.

    live_e2e.py browser|abuse|latency --program P --sim S --artifacts DIR

browser  the page's rows follow the simulator's crossings (laps = crossings
         - 1 within one push) and end in the race screen's order
abuse    unknown routes, a huge header and a flood of connections are
         refused or dropped while the race goes on unchanged
latency  (a measurement, not a test) the delay from a crossing to the
         browser's updated row, printed as figures
"""
import argparse
import http.client as http_client
import os
import re
import socket
import statistics
import sys
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_sessions"))
import session_e2e  # noqa: E402
from session_e2e import Failure, Rig, check, wait_for  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402


def browser(rig):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--user-data-dir={os.path.join(rig.dir, 'profile')}"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    rig.procs_cleanup = getattr(rig, "procs_cleanup", []) + [driver.quit]
    return driver


ROWS = "return [...document.querySelectorAll('#rows tr')].map(r => [+r.dataset.lane, +r.querySelector('.laps').textContent])"


def page_laps(driver):
    return {lane: laps for lane, laps in driver.execute_script(ROWS)}


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def start_race(rig):
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))


# --- the scenarios ---

def browser_follows(rig):
    driver = browser(rig)
    driver.get(rig.live_url())
    wait_for("the page's first snapshot", lambda: driver.execute_script("return window.lastSeq !== undefined"))
    start_race(rig)
    samples = 0
    while samples < 12:
        _, before = rig.status()
        time.sleep(0.25)  # more than one push interval between samples

        def caught_up():
            """The page never ahead of the crossings; then whether it shows
            every crossing made before the sample. How soon it does is the
            latency scenario's measure, not a bound here: a busy machine may
            hold the browser back."""
            shown = page_laps(driver)
            relays, after = rig.status()
            for lane in range(1, 9):
                check(shown.get(lane, 0) <= max(after[lane - 1] - 1, 0),
                      f"lane {lane}: page {shown.get(lane)} laps ahead of {after[lane - 1]} crossings")
            if relays != list(range(1, 9)):
                return "stopping"
            return all(shown.get(lane, 0) >= before[lane - 1] - 1 for lane in range(1, 9))

        if wait_for("the page showing the crossings", caught_up, timeout=10) == "stopping":
            break  # the race is stopping
        samples += 1
    check(samples >= 5, f"only {samples} samples while the race ran")
    wait_for("race exit", lambda: "race exit" in rig.log())
    _, crossings = rig.status()
    expected = {lane: crossings[lane - 1] - 1 for lane in range(1, 9)}
    try:
        # The last push may still be on its way to the browser.
        wait_for("the page's final laps", lambda: page_laps(driver) == expected, timeout=10)
    except Failure:
        raise Failure(f"final page {driver.execute_script(ROWS)}, crossings {crossings}") from None
    final = driver.execute_script(ROWS)
    report = rig.race_ranking()
    check([lane for lane, _, _ in report] == [lane for lane, _ in final],
          f"page order {final}, race screen order {report}")
    errors = console_errors(driver)
    check(errors == [], f"console errors {errors}")
    os.makedirs(rig.args.artifacts, exist_ok=True)
    driver.save_screenshot(os.path.join(rig.args.artifacts, "live_page.png"))


def http(url, path, method="GET"):
    try:
        with urllib.request.urlopen(urllib.request.Request(url.rstrip("/") + path, method=method), timeout=5) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, b""
    except (urllib.error.URLError, http_client.HTTPException, ConnectionError, socket.timeout):
        # Refused or closed unanswered: a flood's places are not all free yet.
        return 0, b""


def abuse(rig):
    url = rig.live_url()
    host, port = re.match(r"http://([^:/]+):(\d+)/", url).groups()
    start_race(rig)
    check(http(url, "/nothing")[0] == 404, "unknown route")
    check(http(url, "/", "POST")[0] == 404, "a command sent")
    check(http(url, "/live")[0] == 400, "the socket's path without the upgrade")
    # A huge header: dropped or refused, never served.
    with socket.create_connection((host, int(port)), timeout=5) as s:
        try:
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nX-Junk: " + b"a" * 400_000 + b"\r\n\r\n")
            answer = s.recv(100)
        except (ConnectionResetError, BrokenPipeError):
            answer = b""
    check(not answer.startswith(b"HTTP/1.1 200"), f"huge header answered {answer!r}")
    # A flood: more connections than the server takes, held, then dropped.
    flood = []
    for _ in range(400):
        try:
            flood.append(socket.create_connection((host, int(port)), timeout=2))
        except OSError:
            break
    time.sleep(0.5)
    for s in flood:
        s.close()
    wait_for("the page served again", lambda: http(url, "/")[0] == 200, timeout=20)
    check(b'"lanes"' in http(url, "/snapshot.json")[1], "the snapshot")
    # The race went on unchanged: every crossing is a lap of the report.
    wait_for("race exit", lambda: "race exit" in rig.log())
    _, crossings = rig.status()
    report = {lane: laps for lane, laps, _ in rig.race_ranking()}
    check(report == {lane: crossings[lane - 1] - 1 for lane in range(1, 9)},
          f"report laps {report}, crossings {crossings}")


def latency(rig):
    driver = browser(rig)
    driver.get(rig.live_url())
    start_race(rig)
    delays = []
    rig.sim.stdin.write("pass 8\n")  # starts lane 8's timing
    rig.sim.stdin.flush()
    time.sleep(0.8)
    for _ in range(rig.args.samples):
        before = page_laps(driver).get(8, 0)
        crossed = time.time() * 1000
        rig.sim.stdin.write("pass 8\n")
        rig.sim.stdin.flush()
        seen = wait_for("lane 8's row", lambda: (lambda s: s if s and s["laps"] > before else None)(
            driver.execute_script("return window.lapSeen[8]")), timeout=10, interval=0.005)
        delays.append(seen["at"] - crossed)
        time.sleep(0.7)
    delays.sort()
    print(f"crossing to browser row, {len(delays)} samples: median {statistics.median(delays):.1f} ms, "
          f"p90 {delays[int(0.9 * (len(delays) - 1))]:.1f} ms, max {delays[-1]:.1f} ms")


SCENARIOS = {
    # A console clock twice real time: a lap of each car every 1.5 s or so. The
    # console latches one pass a lane, so a loop held back longer than a lap on
    # a busy machine would see two crossings as one (at 5x, 0.6 s was enough).
    "browser": (browser_follows, {"time_session_race": "40", "time_session_interval": "8", "save_data_race": "1"},
                "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7", 2),
    "abuse": (abuse, {"time_session_race": "40", "time_session_interval": "8", "save_data_race": "1"},
              "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7", 2),
    # Real time, lane 8 crossed by hand every 0.7 s.
    "latency": (latency, {"time_session_race": "600", "time_session_interval": "4", "time_lap_minimal": "600"},
                "3,3.1,3.2,3.3,3.4,3.5,3.6,0", 1),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=SCENARIOS)
    parser.add_argument("--program", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--samples", type=int, default=40)
    args = parser.parse_args()
    scenario, parameters, auto_laps, speed = SCENARIOS[args.scenario]
    session_e2e.SPEED = speed

    def run_with_browsers(rig):
        try:
            scenario(rig)
        finally:
            for quit_browser in getattr(rig, "procs_cleanup", []):
                try:
                    quit_browser()
                except Exception:  # noqa: BLE001 - the browser may be gone already
                    pass

    return session_e2e.run_on_rig(lambda: Rig(args, parameters, auto_laps), args.scenario, run_with_browsers)


if __name__ == "__main__":
    sys.exit(main())
