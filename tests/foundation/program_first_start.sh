#!/usr/bin/env bash
# The program's first start in an empty folder, then a second start.
set -euo pipefail
program="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
folder="$dir/club"

"$program" --version | grep -qx "quenvarith 1.9.8.2"
"$program" --folder "$folder"
for sub in html jpeg avi export import logs; do
    [[ -d "$folder/$sub" ]] || { echo "missing folder $sub"; exit 1; }
done
log="$folder/logs/$(date +%Y_%m_%d).LOG"
[[ "$(sed 's/^.\{22\}//' "$log" | tr -d '\r')" == $'system enter\nconfigurations\nload modules\nsystem exit' ]] \
    || { echo "unexpected log:"; cat "$log"; exit 1; }
[[ "$(grep -c $'\r$' "$folder/config.ini")" == "$(wc -l < "$folder/config.ini")" ]] || { echo "LF line ends"; exit 1; }

"$program" --folder "$folder"
[[ "$(wc -l < "$log")" == 8 ]] || { echo "second start did not append"; exit 1; }

# A program folder that cannot be made is refused with its name.
if "$program" --folder /proc/quen-nope 2> "$dir/err"; then
    echo "start in an impossible folder succeeded"; exit 1
fi
grep -q "/proc/quen-nope" "$dir/err"
echo "first start ok"
