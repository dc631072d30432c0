#!/usr/bin/env bash
# The one test in a real window: the engine's demonstration runs a few frames
# on the X server it is given (test.sh starts one with xvfb-run) and saves
# its last frame. Usage: scripts/smoke.sh <folder of the built programs>
set -euo pipefail
bin="$(cd "${1:?folder of the built programs}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The system's OpenGL and X libraries keep a few allocations to the end.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export SDL_AUDIODRIVER=dummy

shot="$work/frame.bmp"
if ! "$bin/tolmaric_demo" 500 --frames 60 --screenshot "$shot"; then
  echo "smoke: the demonstration did not run in a window" >&2
  cat "$bin/demo.log" >&2 || true
  exit 1
fi
grep -q "Init done." "$bin/demo.log" || { echo "smoke: no start-up in the log" >&2; exit 1; }
grep -q "The End." "$bin/demo.log" || { echo "smoke: no shutdown in the log" >&2; exit 1; }
# A whole 800 x 600 24-bit picture: 54 header bytes and 2400 bytes a row.
size=$(stat -c %s "$shot" 2>/dev/null || echo 0)
if [ "$size" -ne $((54 + 2400 * 600)) ]; then
  echo "smoke: the screenshot is $size bytes" >&2
  exit 1
fi
echo "smoke: the demonstration ran in a window and saved its frame"
