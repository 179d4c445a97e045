#!/usr/bin/env bash
# The program folder of a start without --folder, with the built program laid
# out as installed (PREFIX/bin beside PREFIX/share/quenvarith) and as a copy
# in a folder of its own: --where names the folder without making it, the
# first start makes the user's folder with the sounds and logs which it is.
#   per_user_folder.sh PROGRAM SOUNDS-DIR SCRATCH-DIR
set -euo pipefail
program="$1"
sounds="$2"
scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"
dir="$(mktemp -d "$scratch/run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir"
place() { mkdir -p "$(dirname "$2")" && { ln "$1" "$2" 2> /dev/null || cp "$1" "$2"; }; }

# Installed: the bin folder is never the program folder, whoever runs it.
place "$program" "$dir/usr/bin/quenvarith"
mkdir -p "$dir/usr/share/quenvarith"
cp "$sounds"/*.wav "$dir/usr/share/quenvarith/"
home="$dir/home"
mkdir -p "$home"
where="$(HOME="$home" XDG_DATA_HOME= "$dir/usr/bin/quenvarith" --where)"
[[ "$where" == "$home/.local/share/quenvarith" ]] || fail "installed copy says $where"
[[ ! -e "$where" ]] || fail "--where made the folder"
where="$(HOME="$home" XDG_DATA_HOME="$dir/xdg" "$dir/usr/bin/quenvarith" --where)"
[[ "$where" == "$dir/xdg/quenvarith" ]] || fail "with XDG_DATA_HOME it says $where"

HOME="$home" XDG_DATA_HOME= "$dir/usr/bin/quenvarith" &
pid=$!
folder="$home/.local/share/quenvarith"
for _ in $(seq 200); do
    grep -qs 'communication.*active' "$folder"/logs/*.LOG && break
    sleep 0.05
done
kill -TERM "$pid"
wait "$pid" || fail "the installed copy's start failed"
for sound in beep_long_lo.wav beep_short_hi.wav beep_short_lo.wav beep_short_lap.wav; do
    cmp -s "$sounds/$sound" "$folder/$sound" || fail "$sound not copied into $folder"
done
[[ -f "$folder/config.ini" ]] || fail "no config.ini in $folder"
grep -q "program folder $folder (the user's own" "$folder"/logs/*.LOG || fail "the folder is not logged"
[[ -z "$(ls "$dir/usr/bin" | grep -v '^quenvarith$')" ]] || fail "files left in the bin folder: $(ls "$dir/usr/bin")"

# A copy in a folder it may write keeps its files beside it.
place "$program" "$dir/stick/quenvarith"
where="$(HOME="$home" "$dir/stick/quenvarith" --where)"
[[ "$where" == "$dir/stick" ]] || fail "the copy on a stick says $where"
echo "per-user folder ok"
