#!/usr/bin/env python3
"""The video overlay in the real program: Alt+C in a race's countdown shows
the race's top video (its player is loaded at that first use), hides it and
shows it again; with a player module that cannot be loaded, the overlay says
so in its place, the log tells why, and the console is still read. Prints how
long the first and the second showing took from the key to the picture."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_on_track import run  # noqa: E402
from e2e_rig import check, wait_for  # noqa: E402

CONTENT = (655 + 20, 81 + 40, 320, 240)  # the race's top overlay content on the screen
CENTRE = (CONTENT[0] + 160, CONTENT[1] + 120)


def near(colour, rgb, tolerance=40):
    value = int(colour[1:], 16)
    return all(abs(((value >> shift) & 255) - c) <= tolerance for shift, c in zip((16, 8, 0), rgb))


def shown_after(rig, name, colour):
    """Seconds from Alt+C to the colour in the overlay's centre."""
    began = time.monotonic()
    rig.keys("alt+c", pause=0)
    wait_for("the video in the top overlay", lambda: near(rig.shot(name, CENTRE)[0], colour), interval=0.01)
    return time.monotonic() - began


def to_race_countdown(rig):
    rig.start_program()
    rig.key_to_new_window("F2", rig.main_menu)
    wait_for("the race's countdown", lambda: any("race enter" in line for line in rig.log_lines()))


def quit_program(rig):
    rig.key_back_to("Escape", rig.main_menu, "the main menu after the countdown")
    rig.key_to_new_window("Escape")
    rig.keys("y")
    wait_for("the program to end", lambda: not rig.running(), timeout=10)


def scenario(rig, avi_tool):
    rig.start_xvfb()
    rig.start_sim()
    rig.write_config()
    os.makedirs(os.path.join(rig.folder, "avi"))
    subprocess.run([avi_tool, os.path.join(rig.folder, "avi", "race_video_top.avi"), "#ff0000"], check=True)

    to_race_countdown(rig)
    first = shown_after(rig, "video_overlay.png", (255, 0, 0))
    rig.keys("alt+c")
    wait_for("the overlay hidden", lambda: not near(rig.shot("video_hidden.png", CENTRE)[0], (255, 0, 0)))
    second = shown_after(rig, "video_overlay_again.png", (255, 0, 0))
    print("video overlay: first shown %.0f ms after Alt+C (the player loaded), again %.0f ms after" %
          (first * 1000, second * 1000))
    rig.keys("alt+c")
    check(not any("not loaded" in line for line in rig.log_lines()), rig.log_lines()[-5:])
    quit_program(rig)

    # A player module that is there but cannot be loaded.
    broken = os.path.join(rig.work, "modules")
    os.makedirs(broken)
    with open(os.path.join(broken, "quen_video_player.so"), "wb") as f:
        f.write(b"not a module")
    rig.env["QUEN_MODULE_DIR"] = broken
    to_race_countdown(rig)
    rig.keys("alt+c")
    wait_for("the reason in the log", lambda: any("module quen_video_player not loaded" in line and broken in line
                                                  for line in rig.log_lines()))
    # The words in white where the video would be.
    points = [(x, y) for y in range(CONTENT[1] + 60, CONTENT[1] + 180, 2) for x in range(CONTENT[0], CONTENT[0] + 320, 3)]
    wait_for("the overlay's words", lambda: "#ffffff" in rig.shot("video_player_missing.png", *points))
    before = len(rig.sim_lines)
    wait_for("the console read on", lambda: len(rig.sim_lines) > before + 10)
    rig.keys("alt+c")
    quit_program(rig)


if __name__ == "__main__":
    sys.exit(run(scenario, "quen-video-", extra=("avi",)))
