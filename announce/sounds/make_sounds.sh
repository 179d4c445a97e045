#!/usr/bin/env bash
# Makes the program's four signal sounds (16-bit mono, 22050 Hz) with sox.
# The results are kept in the repository; run again only to change a sound.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
make() { # name, frequency in Hz, seconds
    sox -n -r 22050 -c 1 -b 16 "$here/$1" synth "$3" sine "$2" fade q 0.005 "$3" 0.01 gain -3
}
make beep_short_hi.wav 1200 0.18
make beep_long_lo.wav 440 1.2
make beep_short_lo.wav 520 0.18
make beep_short_lap.wav 1800 0.05
