#!/usr/bin/env bash
# The desktop menu entry as the README installs it, into a scratch home: a
# valid entry whose command starts the built program on its own folder, that
# folder given the beep files, and paths the entry cannot quote refused.
#   desktop_entry_test.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

folder="$home/club & co|night"
HOME="$home" QUEN_BUILD_DIR="$build_dir" XDG_DATA_HOME= \
    "$source_dir/packaging/desktop/install-desktop-entry" "$folder" > /dev/null
entry="$home/.local/share/applications/quenvarith.desktop"
[[ -f "$entry" ]] || fail "no entry at $entry"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry" || fail "the entry does not validate"
fi
for sound in beep_long_lo.wav beep_short_hi.wav beep_short_lo.wav beep_short_lap.wav; do
    [[ -f "$folder/$sound" ]] || fail "$sound not in the program folder"
done

# The command of the entry, as a menu runs it (double-quoted arguments).
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
mapfile -t argv < <(python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.argv[1])))' "$exec_line")
[[ "${argv[0]}" == "$build_dir/app/quenvarith" ]] || fail "entry starts ${argv[0]}"
[[ "${argv[1]}" == "--folder" && "${argv[2]}" == "$folder" ]] || fail "entry gives ${argv[*]:1}"
version="$("${argv[@]}" --version)" || fail "the entry's command does not run"
[[ "$version" == quenvarith\ * ]] || fail "the entry's command said $version"

if HOME="$home" QUEN_BUILD_DIR="$build_dir" "$source_dir/packaging/desktop/install-desktop-entry" \
    "$home/say \"hi\"" > /dev/null 2>&1; then
    fail "a folder with a double quote was taken"
fi
echo "desktop entry ok"
