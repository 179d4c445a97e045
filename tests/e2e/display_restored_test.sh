#!/usr/bin/env bash
# The screen saver is off while the program runs and back on after it ends,
# whether by a termination signal or killed outright (the guard process);
# with --keep-display nothing is touched.
set -euo pipefail
program="$1"
dir="$(mktemp -d)"
exec 3> "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true; rm -rf "$dir" 2> /dev/null || true' EXIT
for _ in $(seq 100); do [[ -s "$dir/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$dir/display")" XDG_RUNTIME_DIR="$dir/xdg"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

saver_timeout() { xset q | sed -n 's/^ *timeout: *\([0-9]*\).*/\1/p'; }
started() { grep -q "communication" "$dir/club/logs/"*.LOG 2> /dev/null; }
wait_until() { for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done; return 1; }
saver_is() { [[ "$(saver_timeout)" == "$1" ]]; }

xset s 600
run() { # options...; leaves the program's pid in $pid once started
    rm -rf "$dir/club"
    "$program" --folder "$dir/club" "$@" > "$dir/out" 2>&1 &
    pid=$!
    wait_until started || { echo "program did not start"; cat "$dir/out"; exit 1; }
    sleep 0.3
}

run
saver_is 0 || { echo "screen saver still on while running: $(saver_timeout)"; exit 1; }
grep -q "display 1024x768 : not offered, kept 1280x1024" "$dir/club/logs/"*.LOG
kill -TERM "$pid"
wait "$pid"
saver_is 600 || { echo "not restored after SIGTERM: $(saver_timeout)"; exit 1; }
[[ "$(tail -1 "$dir/club/logs/"*.LOG | cut -c23- | tr -d '\r')" == "system exit" ]]

run
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
wait_until saver_is 600 || { echo "not restored after the program was killed: $(saver_timeout)"; exit 1; }

run --keep-display
saver_is 600 || { echo "--keep-display touched the screen saver"; exit 1; }
kill -TERM "$pid"
wait "$pid"
echo "display settings restored on every exit"
