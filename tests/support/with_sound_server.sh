#!/usr/bin/env bash
# Runs a command with a private PulseAudio server holding one null sink, so
# that the system has an audio output to play to.
set -euo pipefail
command -v pulseaudio > /dev/null && command -v pactl > /dev/null || { echo "no PulseAudio here"; exit 77; }
dir="$(mktemp -d)"
export XDG_RUNTIME_DIR="$dir/xdg" HOME="$dir"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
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
export QUEN_TEST_AUDIO_OUTPUT=1 QUEN_SOUND_SERVER=nullsink
"$@"
