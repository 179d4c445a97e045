#!/usr/bin/env bash
# The program's first start in an empty folder, then a second start. The
# program runs its menus until stopped; a termination signal runs its shutdown.
set -euo pipefail
program="$1"
version="$2" # the project's version, as --version must print it
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
folder="$dir/club"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir"

# Starts the program, waits for its n-th start-up to finish, stops it.
run_once() {
    "$program" --folder "$folder" &
    local pid=$! n="$1"
    for _ in $(seq 200); do
        [[ "$(cat "$folder"/logs/*.LOG 2>/dev/null | grep -c 'communication.*active')" -ge "$n" ]] && break
        sleep 0.05
    done
    kill -TERM "$pid"
    wait "$pid"
}
# The start-up events of the log; modules add lines of their own between
# them that depend on the machine (sound server, serial ports).
log_lines() {
    sed 's/^.\{22\}//' "$log" | tr -d '\r' |
        grep -x -E 'system enter|configurations|load modules|communication (rs232|usb|active|not active)|system exit'
}

"$program" --version | grep -qxF "quenvarith $version"
log="$folder/logs/$(date +%Y_%m_%d).LOG"
run_once 1
for sub in html jpeg avi export import logs; do
    [[ -d "$folder/$sub" ]] || { echo "missing folder $sub"; exit 1; }
done
[[ "$(log_lines)" == $'system enter\nconfigurations\nload modules\ncommunication rs232\ncommunication not active\nsystem exit' ]] \
    || { echo "unexpected log:"; cat "$log"; exit 1; }
[[ "$(grep -c $'\r$' "$folder/config.ini")" == "$(wc -l < "$folder/config.ini")" ]] || { echo "LF line ends"; exit 1; }

run_once 2
[[ "$(log_lines | wc -l)" == 12 ]] || { echo "second start did not append"; cat "$log"; exit 1; }

# A program folder that cannot be made is refused with its name.
if "$program" --folder /proc/quen-nope 2> "$dir/err"; then
    echo "start in an impossible folder succeeded"; exit 1
fi
grep -q "/proc/quen-nope" "$dir/err"

# Folders that cannot even be examined are said in words, never an abort.
ln -s loop "$dir/loop"
: > "$dir/plain"
long="$dir/$(printf 'x%.0s' $(seq 300))"
for bad in "$dir/loop/club" "$long" "$dir/plain/club"; do
    status=0
    "$program" --folder "$bad" 2> "$dir/err" || status=$?
    [[ "$status" == 1 ]] || { echo "folder $bad: exit $status"; cat "$dir/err"; exit 1; }
    grep -q "program folder cannot be used" "$dir/err" || { echo "folder $bad:"; cat "$dir/err"; exit 1; }
done

# Temporary files left by killed saves are gone after the next start.
touch "$folder/.quen-AbC123" "$folder/temp.dat" "$folder/html/.quen-xYz789" "$folder/.quen-keep-me"
run_once 3
for left in "$folder/.quen-AbC123" "$folder/temp.dat" "$folder/html/.quen-xYz789"; do
    [[ ! -e "$left" ]] || { echo "left behind: $left"; exit 1; }
done
[[ -e "$folder/.quen-keep-me" ]] || { echo "a file not of ours was removed"; exit 1; }
# The password digest is for the owner's eyes only, even under a wide umask.
[[ "$(stat -c %a "$folder/config.ini")" == 600 ]] || { echo "config.ini mode $(stat -c %a "$folder/config.ini")"; exit 1; }
echo "first start ok"
