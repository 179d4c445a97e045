#!/usr/bin/env python3
"""The real program on a 1920 x 1080 Xvfb screen, which offers no 1024 x 768
mode: the main menu is drawn scaled to fill the screen's height, centred
between black bars, and the keys still work; a race screen shows a driver
name of 30 letters whole."""

import sys

from program_on_track import Failure, check, run, wait_for

WIDTH, HEIGHT = 1920, 1080
FACTOR = HEIGHT / 768  # the page's height fills the screen's
LEFT = round((WIDTH - 1024 * FACTOR) / 2)
BLACK, YELLOW, STEEL_BLUE, RED = "#000000", "#ffff00", "#3a6ea5", "#ff0000"
THIRTY = "MARIA DA CONCEICAO DOS SANTOS/"


def on_screen(x, y):
    """A point of the 1024 x 768 page, on the screen."""
    return (LEFT + round(x * FACTOR), round(y * FACTOR))


def scenario(rig):
    rig.start_xvfb("%dx%d" % (WIDTH, HEIGHT))
    rig.start_sim()
    rig.write_config()
    rig.start_program()
    check(any(l.startswith("display 1024x768 : not offered") for l in rig.log_lines()), rig.log_lines())

    points = {
        "bar left": ((LEFT // 2, HEIGHT // 2), BLACK),
        "bar right": ((WIDTH - LEFT // 2, HEIGHT // 2), BLACK),
        "F1 key label": (on_screen(354, 331), YELLOW),
        "options title": (on_screen(354, 292), STEEL_BLUE),
        "logo, top left": (on_screen(10, 10), RED),
        "clock, top right": (on_screen(1013, 12), None),  # red, or the clock's white digits
        "just left of the page": ((LEFT - 3, HEIGHT // 2), BLACK),
        "just right of the page": ((WIDTH - LEFT + 2, HEIGHT // 2), BLACK),
    }
    names = list(points)

    def colours():
        shown = rig.shot("main_menu_1920x1080.png", *[points[n][0] for n in names])
        return dict(zip(names, shown))

    def as_expected():
        seen = colours()
        return all(want is None or seen[n] == want for n, (_, want) in points.items())

    try:
        wait_for("the scaled main menu", as_expected)
    except Failure:
        raise Failure("colours seen: %s" % colours())

    # The page's last row reaches the bottom of the screen: the message line
    # (white; its left end, clear of the text) ends 8 page pixels above the
    # page's bottom edge.
    message = rig.shot("main_menu_1920x1080.png", on_screen(14, 744), on_screen(512, 764))
    check(message == ["#ffffff", "#ababab"], "message line and frame seen as %s" % message)

    # Keys still reach the page: ESC asks in a box scaled alike and centred
    # on the screen (its title row 32 to 65 box pixels from its top), N
    # keeps the program running.
    rig.keys("Escape")
    box_title = (WIDTH // 2 - 240, round((768 // 2 - 201 // 2 + 48) * FACTOR))  # left of its caption
    try:
        wait_for("the quit question", lambda: rig.shot("quit_box_1920x1080.png", box_title) == [STEEL_BLUE])
    except Failure:
        raise Failure("quit box title seen as %s at %s" % (rig.shot("quit_box_1920x1080.png", box_title), box_title))
    rig.keys("n", pause=0.6)
    check(rig.running(), "the program quit on N")

    # A race screen whose lane 1 driver has a 30-letter name: drawn smaller,
    # whole, clear of both ends of its cell (415, 120, 234 x 32 on the page
    # with eight lanes), in the lane's colour on black.
    rig.keys("F2", pause=1.5)
    rig.keys("alt+n", pause=1.0)
    rig.keys("ctrl+a")
    rig.type(THIRTY)
    for _ in range(8):
        rig.keys("Return", pause=0.3)
    row = [on_screen(415 + x, 136) for x in range(0, 234, 2)]

    def name_drawn():
        seen = rig.shot("race_30_chars_1920x1080.png", *row)
        ink = [i for i, colour in enumerate(seen) if colour != BLACK]
        return ink and ink[0] > 1 and ink[-1] < len(row) - 2 and len(ink) > 20

    try:
        wait_for("the long name drawn whole", name_drawn)
    except Failure:
        raise Failure("driver cell row seen as %s" % rig.shot("race_30_chars_1920x1080.png", *row))
    rig.keys("Escape", pause=1.0)  # before the start: back to the menu
    rig.keys("Escape", pause=0.6)
    rig.keys("y", pause=0.2)
    wait_for("the program to end", lambda: not rig.running(), timeout=10)


if __name__ == "__main__":
    sys.exit(run(scenario, "quen-e2e-scaled-"))
