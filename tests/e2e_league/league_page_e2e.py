#!/usr/bin/env python3
"""The league page in headless Chromium at a phone's width (390 px): a real
mosquitto on the loopback with a plain and a WebSocket listener, two tracks
published through the real publisher, and the page (as the program writes
it) connecting over MQTT over WebSockets. Both tracks' rows must show, side
by side in one page, and the merged table must hold the best laps of both.

Usage: league_page_e2e.py --tool league_publish_tool --artifacts DIR
"""

import argparse
import os
import shutil
import random
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def free_port():
    # Below the kernel's ephemeral range, free on every interface (the broker's
    # WebSocket listener takes them all), so no client socket of a test beside
    # this one takes it before the broker binds it.
    while True:
        port = random.randint(20000, 32000)
        try:
            for family, host in ((socket.AF_INET, "0.0.0.0"), (socket.AF_INET6, "::")):
                with socket.socket(family) as s:
                    if family == socket.AF_INET6:
                        s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
                    s.bind((host, port))
            return port
        except OSError:
            continue


def wait_for(what, check, seconds=15):
    until = time.time() + seconds
    while time.time() < until:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quen-league-page-")
    log = open(os.path.join(work, "broker.log"), "w")
    conf = os.path.join(work, "mosquitto.conf")
    driver = None
    broker = None
    try:
        # A port can still be taken before the broker binds it: new ports then.
        for attempt in range(5):
            plain, ws = free_port(), free_port()
            with open(conf, "w") as f:
                user = os.environ.get("USER") or "root"
                f.write(f"user {user}\nallow_anonymous true\nlistener {plain} 127.0.0.1\n"
                        f"listener {ws}\nprotocol websockets\n")
            broker = subprocess.Popen(["mosquitto", "-c", conf, "-v"], stdout=log, stderr=subprocess.STDOUT)
            if wait_for("the broker", lambda: broker.poll() is not None or (accepts(plain) and accepts(ws))) \
                    and broker.poll() is None:
                break
        else:
            raise AssertionError("the broker did not start: " + open(os.path.join(work, "broker.log")).read())
        for track, name in (("club-a", "ANA"), ("club-b", "BIA")):
            folder = os.path.join(work, track)
            os.makedirs(folder)
            subprocess.run([args.tool, "race", str(plain), track, folder, name], check=True, timeout=30)
        page = os.path.join(work, "index.HTM")
        subprocess.run([args.tool, "page", page, f"ws://127.0.0.1:{ws}", "quenvarith"], check=True)

        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        for arg in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                    f"--user-data-dir={os.path.join(work, 'profile')}"):
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        driver.get("file://" + page)
        rows = ("return [...document.querySelectorAll('section.track')].map(t => "
                "[t.dataset.track, [...t.querySelectorAll('.rows .row .driver')].map(d => d.textContent)])")
        tracks = wait_for("both tracks' rows", lambda: (lambda r: r if len(r) == 2 and all(len(x[1]) == 3 for x in r)
                                                       else None)(driver.execute_script(rows)))
        assert tracks == [["club-a", ["ANA 1", "ANA 2", "ANA 3"]], ["club-b", ["BIA 1", "BIA 2", "BIA 3"]]], tracks
        best = wait_for("the night's best laps of both tracks", lambda: (lambda r: r if len(r) == 20 else None)(
            driver.execute_script("return [...document.querySelectorAll('#bestRows .row')].map(r => "
                                  "[r.dataset.track, r.querySelector('.driver').textContent, "
                                  "r.querySelector('.best').textContent])")))
        assert {b[0] for b in best} == {"club-a", "club-b"}, best
        times = [b[2] for b in best]
        assert times == sorted(times), times
        # Lap 1 after the start is no best in a race: the fastest is lap 5 of lane 1.
        assert best[0][1] in ("ANA 1", "BIA 1") and best[0][2] == "03.9100", best
        # The tracks went offline when their publishers stopped: the page says so.
        offline = driver.execute_script("return [...document.querySelectorAll('section.track.down')].length")
        assert offline == 2, offline
        width = driver.execute_script("return document.documentElement.scrollWidth")
        assert width <= 390, f"the page is {width} px wide on a 390 px phone"
        print("league page: both tracks and the merged best laps shown")
        return 0
    except Exception:
        os.makedirs(args.artifacts, exist_ok=True)
        if driver:
            driver.save_screenshot(os.path.join(args.artifacts, "league_page.png"))
            with open(os.path.join(args.artifacts, "league_console.txt"), "w") as f:
                for entry in driver.get_log("browser"):
                    f.write(str(entry) + "\n")
        shutil.copy(os.path.join(work, "broker.log"), args.artifacts)
        raise
    finally:
        if driver:
            driver.quit()
        if broker:
            broker.kill()
            broker.wait()
        log.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
