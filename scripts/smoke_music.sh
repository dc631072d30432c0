#!/usr/bin/env bash
# The game's music as a player hears it from a copy of the program folder:
# the program runs on SDL's disk audio driver (an output it takes as a sound
# card, writing what it plays to a file) through the loading and the intro
# to the first screen of the menus, where its track must be heard.
# Usage: scripts/smoke_music.sh <folder of the built programs>
set -euo pipefail
bin="$(cd "${1:?folder of the built programs}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -x "$bin/Tolmaric" ]; then
  echo "smoke_music: no game program built, nothing to run"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source "$root/scripts/program_copy.sh"
copy_program_folder "$bin" "$work"

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export ASAN_OPTIONS=detect_leaks=0
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/output.raw"
export XDG_RUNTIME_DIR="$work"

status=0
timeout --preserve-status -s INT 16 "$work/Tolmaric" 2>/dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "smoke_music: the game ended with status $status" >&2
  cat "$work/Tolmaric.log" >&2 || true
  exit 1
fi
# The output: stereo 32-bit floats at 44100 Hz. Its last 3 s are the menu's
# track at the settings' music volume (loud enough to hear, not silence).
rms="$(od -An -v -f -w8 "$work/output.raw" | tail -n 132300 |
  awk '{ s += $1 * $1 + $2 * $2; n += 2 } END { if (n) printf "%.4f", sqrt(s / n); else print 0 }')"
if ! awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }'; then
  echo "smoke_music: the menu is silent (RMS $rms of the last 3 s)" >&2
  grep -i "sound" "$work/Tolmaric.log" >&2 || true
  exit 1
fi
echo "smoke_music: the menu's music plays (RMS $rms)"
