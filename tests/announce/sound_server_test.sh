#!/usr/bin/env bash
# Voice and effects on a real sound server: a private PulseAudio with a null
# sink; a recording of the sink's monitor must not be silent.
set -euo pipefail
if [[ -z "${QUEN_SOUND_SERVER:-}" ]]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/../support/with_sound_server.sh" "$0" "$@"
fi
player="$1"
sounds="$2"
command -v parec > /dev/null || { echo "no PulseAudio recorder here"; exit 77; }
dir="$(mktemp -d)"
cleanup() {
    [[ -n "${recorder:-}" ]] && kill "$recorder" 2> /dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

parec -d "$QUEN_SOUND_SERVER.monitor" --format=s16le --rate=22050 --channels=1 --raw > "$dir/monitor.raw" &
recorder=$!
sleep 0.3
"$player" "$sounds"
sleep 0.3
kill "$recorder"
wait "$recorder" 2> /dev/null || true
recorder=

python3 - "$dir/monitor.raw" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples if abs(s) > 1000)
print("recorded %.2f s, %.2f s of it audible" % (len(samples) / 22050, loud / 22050))
sys.exit(0 if loud > 22050 // 2 else 1)
PY
