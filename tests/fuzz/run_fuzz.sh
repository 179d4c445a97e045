#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds on its seeds and its growing
# corpus; any crash, leak, undefined behaviour or slow input fails the run
# and leaves the input beside the corpus.
#   run_fuzz.sh BINARY SEEDS CORPUS SECONDS [more libFuzzer options]
set -euo pipefail
binary="$1" seeds="$2" corpus="$3" seconds="$4"
shift 4
mkdir -p "$corpus" "$corpus.crashes"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$corpus.crashes/" -print_final_stats=1 "$@" "$corpus" "$seeds"
