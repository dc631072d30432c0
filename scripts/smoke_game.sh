#!/usr/bin/env bash
# The game program in a real window: a copy of the program folder runs for a
# few seconds on the X server it is given (test.sh starts one with xvfb-run),
# is then asked to quit the way the system asks (SIGINT), and must have
# started, shut down in order and left its settings files whole.
# Usage: scripts/smoke_game.sh <folder of the built programs>
set -euo pipefail
bin="$(cd "${1:?folder of the built programs}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -x "$bin/Tolmaric" ]; then
  echo "smoke_game: no game program built, nothing to run"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The program's folder holds its data and settings: pictures and object files
# are only read, the settings are written, so those are copied.
cp "$bin/Tolmaric" "$bin/libtolmaric_audio.so" "$work/"
for name in Data objects; do
  [ -e "$bin/$name" ] && ln -s "$bin/$name" "$work/$name"
done
[ -d "$bin/Settings" ] && cp -r "$bin/Settings" "$work/"
[ -f "$bin/options.ini" ] && cp "$bin/options.ini" "$work/"

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work"

status=0
timeout --preserve-status -s INT 8 "$work/Tolmaric" || status=$?
if [ "$status" -ne 0 ]; then
  echo "smoke_game: the game ended with status $status" >&2
  cat "$work/Tolmaric.log" >&2 || true
  exit 1
fi
grep -q "Init done." "$work/Tolmaric.log" || { echo "smoke_game: no start-up in the log" >&2; exit 1; }
grep -q "The End." "$work/Tolmaric.log" || { echo "smoke_game: no shutdown in the log" >&2; exit 1; }
# Every settings file is whole: only sections, key=value lines, comments and
# blank lines. Bytes are bytes: the language and help files are in
# single-byte code pages, not UTF-8.
for file in "$work/options.ini" "$work"/Settings/*.ini "$work"/Settings/*/*.ini; do
  [ -f "$file" ] || continue
  if LC_ALL=C grep -qvE '^\s*(\[[^]]*\]|[^=]+=.*|;.*|#.*)?\s*$' "$file"; then
    echo "smoke_game: $file is damaged" >&2
    exit 1
  fi
done
echo "smoke_game: the game ran in a window and shut down in order"
