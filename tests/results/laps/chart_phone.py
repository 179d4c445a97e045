#!/usr/bin/python3
"""A lap chart page on a phone 390 px wide, in headless Chromium driven
through chromedriver (Debian's python3-selenium).

    chart_phone.py PAGE SCREENSHOT

The page must lay out at the phone's width (its viewport line), never be
wider than the window, and every best-lap label must stand inside its box,
clear of every other box and inside the picture. Prints what it measured;
the exit status is 1 when something failed.
"""
import os
import pathlib
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

MEASURE = """
const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const svg = document.querySelector('svg');
return {
  innerWidth: window.innerWidth,
  scrollWidth: document.documentElement.scrollWidth,
  picture: box(svg),
  marks: svg.querySelectorAll('circle').length,
  boxes: [...svg.querySelectorAll('rect.best-box')].map(box),
  labels: [...svg.querySelectorAll('text.best-label')].map(box),
  labelFontPx: parseFloat(getComputedStyle(svg.querySelector('text.best-label') || svg).fontSize)
      * svg.getScreenCTM().a,
};
"""


def inside(inner, outer, slack=0.5):
    return (inner[0] >= outer[0] - slack and inner[1] >= outer[1] - slack and
            inner[2] <= outer[2] + slack and inner[3] <= outer[3] + slack)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def measure(page, screenshot):
    profile = tempfile.mkdtemp(prefix="quen-chart-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    for arg in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--hide-scrollbars",
                f"--user-data-dir={profile}"):
        options.add_argument(arg)
    # A phone: without the page's viewport line it would lay out 980 px wide.
    options.add_experimental_option("mobileEmulation", {"deviceMetrics": {"width": 390, "height": 1100,
                                                                          "pixelRatio": 2}})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(pathlib.Path(page).resolve().as_uri())
        m = driver.execute_script(MEASURE)
        driver.save_screenshot(screenshot)
        return m
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    page, screenshot = sys.argv[1], sys.argv[2]
    m = measure(page, screenshot)
    failures = []
    print(f"innerWidth {m['innerWidth']} scrollWidth {m['scrollWidth']} picture {m['picture']} "
          f"marks {m['marks']} labels {len(m['labels'])} label font {m['labelFontPx']:.1f} px")
    if m["innerWidth"] != 390:
        failures.append(f"laid out {m['innerWidth']} px wide, not at the phone's 390")
    if m["scrollWidth"] > m["innerWidth"]:
        failures.append(f"scrolls sideways: {m['scrollWidth']} > {m['innerWidth']}")
    if len(m["labels"]) != m["marks"] or len(m["boxes"]) != m["marks"]:
        failures.append(f"{m['marks']} best-lap marks, {len(m['boxes'])} boxes, {len(m['labels'])} labels")
    for i, (text, box) in enumerate(zip(m["labels"], m["boxes"])):
        if not inside(text, box):
            failures.append(f"label {i} {text} outside its box {box}")
        if not inside(box, m["picture"]):
            failures.append(f"label {i} {box} leaves the picture {m['picture']}")
        for j in range(i):
            if overlap(box, m["boxes"][j]):
                failures.append(f"labels {j} and {i} overlap: {m['boxes'][j]} {box}")
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
