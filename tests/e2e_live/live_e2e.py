#!/usr/bin/env python3
"""The live-timing pages in a real browser while the real program runs its
sessions on the simulated console: headless Chromium driven through
chromedriver, as a phone (390x844) and as the club's TV (1920x1080).

    live_e2e.py browser|abuse|practice|gp_race|gp_qualifying|restart|latency --program P --sim S --artifacts DIR

browser   a race on the phone page and the scoreboard: the rows follow the
          simulator's crossings (laps = crossings - 1 within one push) and end
          in the race screen's order; the phone never scrolls sideways, the
          scoreboard fills the screen without a scroll bar in large type
abuse     unknown routes, a huge header and a flood of connections are
          refused or dropped while the race goes on unchanged
practice  the rented lane's time left counts down; the lanes without time
          have no place
gp_race   a GP race session: the race total and the next session's drivers
gp_qualifying  a GP qualifying's second run: the ranking so far, the run on
          track marked, the runs to come
restart   the program ended and started again while the page is open: the
          page says it is reconnecting and shows the new program's data
latency   (a measurement, not a test) the delay from a crossing to the
          browser's updated row, printed as figures
"""
import argparse
import http.client as http_client
import os
import re
import socket
import statistics
import sys
import signal
import subprocess
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_sessions"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_gp"))
import session_e2e  # noqa: E402
from session_e2e import Failure, Rig, check, wait_for  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402


PHONE = (390, 844)
TV = (1920, 1080)


def browser(rig, size=PHONE, name="browser"):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    for arg in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                "--hide-scrollbars", f"--user-data-dir={os.path.join(rig.dir, 'profile-' + name)}"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    rig.procs_cleanup = getattr(rig, "procs_cleanup", []) + [driver.quit]
    # The viewport itself, whatever the window's frame takes.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": size == PHONE})
    return driver


def open_page(rig, driver, path=""):
    driver.get(rig.live_url() + path)
    wait_for("the page's first snapshot", lambda: driver.execute_script("return window.lastSeq !== undefined"))


ROWS = "return [...document.querySelectorAll('#rows .row')].map(r => [+r.dataset.lane, +r.querySelector('.laps').textContent])"


def page_laps(driver):
    return {lane: laps for lane, laps in driver.execute_script(ROWS)}


def screenshot(rig, driver, name):
    os.makedirs(rig.args.artifacts, exist_ok=True)
    path = os.path.join(rig.args.artifacts, name + ".png")
    driver.save_screenshot(path)
    print("screenshot:", path)


FITS = """return {scrollWidth: document.documentElement.scrollWidth, innerWidth: innerWidth,
                  scrollHeight: document.documentElement.scrollHeight, innerHeight: innerHeight}"""


def check_phone_layout(driver):
    """No sideways scrolling; each row on two lines, its name on one."""
    fits = driver.execute_script(FITS)
    check(fits["scrollWidth"] <= fits["innerWidth"], f"the phone page scrolls sideways: {fits}")
    rows = driver.execute_script("""return [...document.querySelectorAll('#rows .row')].map(r => {
        const box = e => r.querySelector(e).getBoundingClientRect();
        const name = r.querySelector('.name');
        return {first: box('.laps').top, second: box('.best').top, nameHeight: box('.name').height,
                lineHeight: parseFloat(getComputedStyle(name).lineHeight) || 1.3 * parseFloat(getComputedStyle(name).fontSize),
                right: r.getBoundingClientRect().right};
    })""")
    for row in rows:
        check(row["second"] > row["first"], f"best on the laps' line: {row}")
        check(row["nameHeight"] < 1.6 * row["lineHeight"], f"a name on more than one line: {row}")
        check(row["right"] <= fits["innerWidth"], f"a row wider than the phone: {row}")


def check_board_layout(driver):
    """The whole board on the screen, position, name, laps and best in type
    of at least 4 % of its height."""
    fits = driver.execute_script(FITS)
    check(fits["scrollWidth"] <= fits["innerWidth"] and fits["scrollHeight"] <= fits["innerHeight"],
          f"the scoreboard scrolls: {fits}")
    sizes = driver.execute_script("""const r = document.querySelector('#rows .row');
        return ['.pos', '.name', '.laps', '.best', '#clock'].map(c =>
            parseFloat(getComputedStyle(c[0] === '#' ? document.querySelector(c) : r.querySelector(c)).fontSize));""")
    check(min(sizes) >= 0.04 * fits["innerHeight"], f"type of {sizes} px on a {fits['innerHeight']} px screen")


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def start_race(rig):
    rig.key("F2")
    wait_for("the lanes powered", lambda: rig.status()[0] == list(range(1, 9)))


# --- the scenarios ---

def browser_follows(rig):
    phone = browser(rig, PHONE, "phone")
    board = browser(rig, TV, "board")
    chart = browser(rig, PHONE, "chart")
    open_page(rig, phone)
    open_page(rig, board, "board")
    start_race(rig)
    chart.get(rig.live_url() + "chart")
    samples = 0
    while samples < 12:
        _, before = rig.status()
        time.sleep(0.25)  # more than one push interval between samples

        def caught_up():
            """The pages never ahead of the crossings; then whether they show
            every crossing made before the sample. How soon they do is the
            latency scenario's measure, not a bound here: a busy machine may
            hold the browser back."""
            shown = [page_laps(phone), page_laps(board)]
            relays, after = rig.status()
            for page in shown:
                for lane in range(1, 9):
                    check(page.get(lane, 0) <= max(after[lane - 1] - 1, 0),
                          f"lane {lane}: page {page.get(lane)} laps ahead of {after[lane - 1]} crossings")
            if relays != list(range(1, 9)):
                return "stopping"
            return all(page.get(lane, 0) >= before[lane - 1] - 1 for page in shown for lane in range(1, 9))

        if wait_for("the pages showing the crossings", caught_up, timeout=10) == "stopping":
            break  # the race is stopping
        if samples == 8:
            check_phone_layout(phone)
            check_board_layout(board)
            screenshot(rig, phone, "live_phone_race")
            screenshot(rig, board, "live_board_race")
        samples += 1
    check(samples >= 5, f"only {samples} samples while the race ran")
    wait_for("race exit", lambda: "race exit" in rig.log())
    _, crossings = rig.status()
    expected = {lane: crossings[lane - 1] - 1 for lane in range(1, 9)}
    for driver in (phone, board):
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
    check(phone.execute_script("return window.snapshot.status") == "Finished", "the state in words")
    # The live chart asked for itself again lap after lap: it has every lap,
    # and each lane's best as the report has it.
    total = sum(laps for _, laps, _ in rig.race_ranking())
    wait_for("the live chart's laps", lambda: chart.execute_script(
        "return document.body && +document.body.dataset.laps") == total, timeout=10)
    labels = sorted(chart.execute_script("return [...document.querySelectorAll('.best-label')].map(t => t.textContent)"))
    check(labels == sorted(best for _, laps, best in rig.race_ranking() if laps > 1),
          f"chart bests {labels}, report {rig.race_ranking()}")
    fits = chart.execute_script(FITS)
    check(fits["scrollWidth"] <= fits["innerWidth"], f"the chart scrolls sideways: {fits}")
    screenshot(rig, chart, "live_phone_chart")
    check_phone_layout(phone)
    check_board_layout(board)
    screenshot(rig, phone, "live_phone_race_finished")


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


def practice(rig):
    phone = browser(rig, PHONE, "phone")
    open_page(rig, phone)
    rig.key("F3")
    wait_for("the practice screen's keyboard", rig.has_keyboard("PRACTICE"))
    rig.key("plus", "3")
    wait_for("lane 3 powered", lambda: rig.status()[0] == [3])

    def lanes():
        return {lane["lane"]: lane for lane in phone.execute_script("return window.snapshot.lanes")}

    first = wait_for("lane 3's time left", lambda: lanes()[3]["remaining"])
    wait_for("a few laps", lambda: rig.status()[1][2] >= 3, interval=0.05)
    later = wait_for("the time left counting down", lambda: (lambda r: r if r and r < first else None)(
        lanes()[3]["remaining"]))
    shown = lanes()
    check(shown[3]["pos"] == 1, f"the rented lane's place {shown[3]}")
    for lane in range(1, 9):
        if lane != 3:
            check(shown[lane]["pos"] is None and shown[lane]["remaining"] is None, f"lane {lane} unrented: {shown[lane]}")
    text = phone.execute_script("return document.querySelector('#rows .row[data-lane=\"3\"] .remaining').textContent")
    check(re.search(r"\d\d:\d\d:\d\d$", text), f"the time left shown: {text}")
    check_phone_layout(phone)
    screenshot(rig, phone, "live_phone_practice")


def gp_race(rig):
    from gp_run_e2e import ACTIVE, Session, sections, to_race_menu, waiting_session, write_killed_race_gp
    path = write_killed_race_gp(rig)
    phone = browser(rig, PHONE, "phone")
    board = browser(rig, TV, "board")
    open_page(rig, phone)
    open_page(rig, board, "board")
    to_race_menu(Session(rig))
    rig.key("F3")
    waiting_session(rig, "RACE A - SESSION - 1/5")
    rig.key("F2")
    wait_for("session 1 under way", lambda: rig.status()[0] == ACTIVE)
    gp = sections(path)
    expected_next = [(lane, gp["race_1_2"].get(f"slot_{lane}_pilot_name", "")) for lane in ACTIVE]

    def consistent():
        """A snapshot whose race total holds every driver's laps so far."""
        s = phone.execute_script("return window.snapshot")
        laps = {lane["driver"]: lane["laps"] for lane in s["lanes"]}
        total = {row["driver"]: row["laps"] for row in s["total"]}
        if min(laps.values()) < 2 or any(total.get(d) != n for d, n in laps.items() if n):
            return None
        return s

    s = wait_for("the race total following the laps", consistent, timeout=30)
    check((s["gp"], s["race"], s["session"], s["sessions"]) == ("NIGHT CUP", "RACE A", 1, 5), f"the event {s}")
    check([(n["lane"], n["driver"]) for n in s["next"]] == expected_next, f"next {s['next']}, GP {expected_next}")
    check(board.execute_script("return [...document.querySelectorAll('#next .line')].length") == len(ACTIVE),
          "the scoreboard's next drivers")
    check(phone.execute_script("return document.getElementById('event').textContent") == "NIGHT CUP", "the GP named")
    check_phone_layout(phone)
    check_board_layout(board)
    screenshot(rig, phone, "live_phone_gp_race")
    screenshot(rig, board, "live_board_gp_race")


def gp_qualifying(rig):
    """Run 2 of a GP qualifying on lane 4: the ranking holds run 1's driver and
    marks the run on track."""
    from gp_run_e2e import GP_TIMES, Session, open_page as gp_page, session_window, waiting_session
    keys = ["time_qualifying_warmup", "time_qualifying_session", "time_race_session", "time_interval", "time_lap",
            "time_delay"]
    values = dict(zip(keys, GP_TIMES), time_qualifying_session="12")
    lines = ["[config]", "name=NIGHT CUP", "date=01/02/2026"] + [f"{k}={v}" for k, v in values.items()]
    lines += ["[pilots]", "1=ANA", "2=BIA", "3=CARLA"]
    lines += ["[qualifying_order]"] + [f"{n}={n}" for n in (1, 2, 3)]
    lines += ["[qualifying_slots]"] + [f"{n}=4" for n in (1, 2, 3)]
    with open(os.path.join(rig.folder, "GP_20260201200000.INI"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    phone = browser(rig, PHONE, "phone")
    board = browser(rig, TV, "board")
    open_page(rig, phone)
    open_page(rig, board, "board")
    s = Session(rig)
    gp_page(s, "F4", "Quenvarith - gp list")
    gp_page(s, "F11", "Quenvarith - gp menu")
    gp_page(s, "F3", "Quenvarith - gp qualifying")
    rig.key("F3")
    waiting_session(rig, "QUALIFYING - SESSION - 1/3")
    rig.key("F2")
    session_window(rig, "QUALIFYING - SESSION - 2/3")

    def ranked():
        snap = phone.execute_script("return window.snapshot")
        on_track = [r for r in snap["ranking"] if r["on_track"]]
        if snap["session"] != 2 or not on_track or len(snap["ranking"]) < 2 or snap["lanes"][0]["laps"] < 1:
            return None
        return snap

    snap = wait_for("the ranking with run 2 on track", ranked, timeout=40)
    check([r["driver"] for r in snap["ranking"] if r["on_track"]] == ["BIA"], f"on track {snap['ranking']}")
    check("ANA" in [r["driver"] for r in snap["ranking"]], f"run 1 ranked {snap['ranking']}")
    check(snap["lanes"][0]["driver"] == "BIA" and snap["lanes"][0]["pos"] is not None, f"the run {snap['lanes']}")
    check([n["driver"] for n in snap["next"]] == ["CARLA"], f"the runs to come {snap['next']}")
    check(phone.execute_script("return document.querySelectorAll('#ranking .line.current').length") == 1,
          "the run on track marked")
    check_phone_layout(phone)
    check_board_layout(board)
    screenshot(rig, phone, "live_phone_gp_qualifying")
    screenshot(rig, board, "live_board_gp_qualifying")


def restart(rig):
    """The program ends and starts again on the same port."""
    url = rig.live_url()
    port = re.match(r"http://[^:/]+:(\d+)/", url).group(1)
    phone = browser(rig, PHONE, "phone")
    open_page(rig, phone)
    check(not phone.execute_script("return document.body.classList.contains('offline')"), "offline at once")
    rig.key("F2")  # the race screen, counting down to its start
    wait_for("the race's rows", lambda: len(page_laps(phone)) == 8)
    rig.program.send_signal(signal.SIGTERM)
    rig.program.wait(timeout=20)
    wait_for("the page saying it reconnects",
             lambda: phone.execute_script("return document.body.classList.contains('offline')"), timeout=10)
    check(phone.execute_script("return getComputedStyle(document.getElementById('offline')).display") != "none",
          "the banner shown")
    check(phone.execute_script("return document.querySelectorAll('#rows .row').length") == 8, "the last rows kept")
    screenshot(rig, phone, "live_phone_reconnecting")
    config = os.path.join(rig.folder, "config.ini")
    with open(config, encoding="cp1252", newline="") as f:
        text = f.read()
    with open(config, "w", encoding="cp1252", newline="") as f:
        f.write(re.sub(r"(?m)^port=0(?=\r?$)", f"port={port}", text))
    starts = rig.log().count("live timing at")
    seq = phone.execute_script("return window.lastSeq")
    rig.program = rig.spawn([rig.args.program, "--folder", rig.folder, "--keep-display"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    wait_for("the server again", lambda: rig.log().count("live timing at") > starts)
    check(rig.live_url() == url, "the same address")
    served = time.monotonic()
    wait_for("the page back with the new program's data", lambda: phone.execute_script(
        "return !document.body.classList.contains('offline') && window.lastSeq !== " + str(seq)), timeout=5)
    print(f"page current again {time.monotonic() - served:.2f} s after the server was back")


def latency(rig):
    driver = browser(rig)
    open_page(rig, driver)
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


RACE = {"time_session_race": "40", "time_session_interval": "8", "save_data_race": "1"}
EIGHT_CARS = "3,3.1,3.2,3.3,3.4,3.5,3.6,3.7"
SCENARIOS = {
    # A console clock twice real time: a lap of each car every 1.5 s or so. The
    # console latches one pass a lane, so a loop held back longer than a lap on
    # a busy machine would see two crossings as one (at 5x, 0.6 s was enough).
    "browser": (browser_follows, RACE, EIGHT_CARS, 2),
    "abuse": (abuse, RACE, EIGHT_CARS, 2),
    "practice": (practice, {"time_session_practice": "60"}, "0,0,3,0,0,0,0,0", 2),
    # The championship's race of five drivers on lanes 1 to 4.
    "gp_race": (gp_race, {"enable_ask_password_gp": "0", "enable_ask_zone": "0"}, "3,3.2,3.4,3.6,0,0,0,0", 3),
    "gp_qualifying": (gp_qualifying, {"enable_ask_password_gp": "0", "slot_qualifying": "4"}, "0,0,0,3,0,0,0,0", 3),
    "restart": (restart, {}, EIGHT_CARS, 2),
    # Real time, lane 8 crossed by hand every 0.7 s.
    "latency": (latency, {"time_session_race": "600", "time_session_interval": "4", "time_lap_minimal": "600"},
                "3,3.1,3.2,3.3,3.4,3.5,3.6,0", 1),
}
GP_SLOTS = {"active_5": "0", "active_6": "0", "active_7": "0", "active_8": "0",
            "next_1": "2", "next_2": "3", "next_3": "4", "next_4": "1"}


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

    sections = {"slots": GP_SLOTS} if args.scenario == "gp_race" else None
    return session_e2e.run_on_rig(lambda: Rig(args, parameters, auto_laps, sections=sections), args.scenario,
                                  run_with_browsers)


if __name__ == "__main__":
    sys.exit(main())
