#!/usr/bin/env bash
# Voice and effects on a real sound server: a private PulseAudio with a null
# sink; a recording of the sink's monitor must not be silent.
set -euo pipefail
player="$1"
sounds="$2"
command -v pulseaudio > /dev/null && command -v parec > /dev/null || { echo "no PulseAudio here"; exit 77; }
dir="$(mktemp -d)"
export XDG_RUNTIME_DIR="$dir/xdg" HOME="$dir"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
    [[ -n "${recorder:-}" ]] && kill "$recorder" 2> /dev/null || true
    pulseaudio --kill 2> /dev/null || true
    # The server leaves in its own time; its files go with it.
    for _ in $(seq 100); do pulseaudio --check 2> /dev/null || break; sleep 0.05; done
    rm -rf "$dir" 2> /dev/null || true
}
trap cleanup EXIT

pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target=file:"$dir/pulse.log" \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
pactl info > /dev/null

parec -d nullsink.monitor --format=s16le --rate=22050 --channels=1 --raw > "$dir/monitor.raw" &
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
