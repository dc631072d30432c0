#!/usr/bin/env bash
# The game program in a real window: a copy of the program folder runs on the
# X server it is given (test.sh starts one with xvfb-run).
#   scripts/smoke_game.sh <folder of the built programs>
#     fails to start where no display opens (saying why); refuses a second
#     copy in a message box; then runs windowed for a few seconds, is asked
#     to quit the way the system asks (SIGINT), and must have started, shut
#     down in order and left its settings files whole.
#   scripts/smoke_game.sh <folder of the built programs> fullscreen
#     starts full screen on a desktop larger than the frame and checks what
#     the X server shows: the window covers the screen, the frame is scaled
#     as large as fits between black bars, and the game's cursor is drawn
#     where the pointer is.
set -euo pipefail
bin="$(cd "${1:?folder of the built programs}" && pwd)"
mode="${2:-windowed}"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -x "$bin/Tolmaric" ]; then
  echo "smoke_game: no game program built, nothing to run"
  exit 0
fi
work="$(mktemp -d)"
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/program_copy.sh"
copy_program_folder "$bin" "$work"

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work"

fail() {
  echo "smoke_game: $*" >&2
  cat "$work/Tolmaric.log" >&2 2>/dev/null || true
  exit 1
}

check_log() {
  grep -q "Init done." "$work/Tolmaric.log" || fail "no start-up in the log"
  grep -q "The End." "$work/Tolmaric.log" || fail "no shutdown in the log"
}

# The colour of one pixel of a picture, as ImageMagick names it.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# How many pixels of a box (w x h at x, y) differ between two pictures.
box_difference() {
  local box="$3x$4+$5+$6"
  convert "$1" -crop "$box" +repage "$work/box1.png"
  convert "$2" -crop "$box" +repage "$work/box2.png"
  compare -metric AE -fuzz 15% "$work/box1.png" "$work/box2.png" null: 2>&1 || true
}

run_fullscreen() {
  command -v xdotool >/dev/null && command -v convert >/dev/null ||
    fail "xdotool and ImageMagick are needed for the full screen run"
  local screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  [ "$screen_w" -gt 800 ] && [ "$screen_h" -gt 600 ] || fail "the screen is too small"
  sed -i 's/^Fullscreen=.*/Fullscreen=1/' "$work/options.ini"
  grep -q '^Fullscreen=1' "$work/options.ini" || fail "no full screen option to set"
  # Started in the background, where SIGINT is ignored: it is ended by SIGTERM.
  "$work/Tolmaric" &
  game_pid=$!

  # Where the 800 x 600 frame shows when scaled as large as fits.
  local scale_w=$screen_w scale_h=$((screen_w * 600 / 800))
  if [ "$scale_h" -gt "$screen_h" ]; then
    scale_h=$screen_h
    scale_w=$((screen_h * 800 / 600))
  fi
  local left=$(((screen_w - scale_w) / 2)) top=$(((screen_h - scale_h) / 2))
  # The pointer's place, on a dark, still part of the first screen (the name
  # entry, which draws the game's cursor), a still place away from it, and
  # where the pointer waits between two looks.
  local px=$((left + scale_w * 61 / 80)) py=$((top + scale_h * 2 / 3))
  local qx=$((left + scale_w * 9 / 10)) qy=$((top + scale_h * 13 / 15))
  local ax=$((left + scale_w / 8)) ay=$((top + scale_h / 8))
  local expected="${scale_w}x${scale_h}+${left}+${top}"

  # Loading takes a while in a sanitizer build on a busy machine: the screen
  # is looked at until the first screen stands still but for the cursor.
  local away="$work/away.png" here="$work/here.png"
  local deadline=$((SECONDS + 240)) drawn=0 still=0 trimmed=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its first screen"
    xdotool mousemove "$ax" "$ay"
    sleep 1
    import -window root "$away"
    xdotool mousemove "$px" "$py"
    sleep 1
    import -window root "$here"
    drawn=$(box_difference "$away" "$here" 30 30 $((px + 2)) $((py + 2)))
    still=$(box_difference "$away" "$here" 30 30 "$qx" "$qy")
    # The frame reaches the scaled size and no further: black bars around it.
    trimmed=$(convert "$here" -fuzz 3% -trim -format "%wx%h%O" info:)
    [ "${drawn%%.*}" -ge 100 ] && [ "${still%%.*}" -le 5 ] &&
      [ "$trimmed" = "$expected" ] && break
  done
  local geometry
  geometry=$(xwininfo -name Tolmaric | awk '/geometry/ {print $2}')
  [ "$geometry" = "${screen_w}x${screen_h}+0+0" ] ||
    fail "the full screen window is $geometry on a ${screen_w}x${screen_h} screen"
  [ "$trimmed" = "$expected" ] || fail "the frame shows at $trimmed, not $expected"
  [ "${drawn%%.*}" -ge 100 ] && [ "${still%%.*}" -le 5 ] ||
    fail "no cursor drawn at the pointer ($px, $py) alone: $drawn and $still pixels changed"
  local corner
  for corner in "0 0" "$((screen_w - 1)) 0" "0 $((screen_h - 1))" \
    "$((screen_w - 1)) $((screen_h - 1))"; do
    [ "$(pixel "$here" ${corner% *} ${corner#* })" = "srgb(0,0,0)" ] ||
      fail "the corner ($corner) is not black"
  done

  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
  check_log
  echo "smoke_game: the game filled the ${screen_w}x${screen_h} screen and followed the pointer"
}

# Where no display opens, the game does not run unseen: its start fails at
# once and says why, in its log and on standard error.
run_without_display() {
  local status=0
  # A runtime folder of its own, without a display's socket in it.
  mkdir -p "$work/runtime"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 "$work/Tolmaric" 2>"$work/stderr.txt" || status=$?
  [ "$status" -eq 0 ] || fail "without a display the game ended with status $status"
  grep -q "Can't create window" "$work/Tolmaric.log" ||
    fail "without a display the log does not say the window failed"
  grep -q "Reason: no display" "$work/stderr.txt" ||
    fail "without a display standard error does not say why: $(cat "$work/stderr.txt")"
}

# A second copy started while the first runs says so in a message box on the
# display, and ends with status 1 once the box is answered.
run_second_copy() {
  "$work/Tolmaric" &
  game_pid=$!
  local deadline=$((SECONDS + 240))
  until grep -q "Init done." "$work/Tolmaric.log" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game_pid" 2>/dev/null ||
      fail "the first copy did not start"
    sleep 1
  done
  local second status=0 box=""
  "$work/Tolmaric" 2>"$work/stderr.txt" &
  second=$!
  deadline=$((SECONDS + 60))
  while [ -z "$box" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 1
    box=$(xwininfo -name "Duplicate Error" 2>/dev/null | awk '/geometry/ {print $2}') || true
    kill -0 "$second" 2>/dev/null || break
  done
  if [ -z "$box" ]; then
    kill -KILL "$second" 2>/dev/null || true
    fail "no message box from the second copy: $(cat "$work/stderr.txt")"
  fi
  # The box's one button lies at the middle of its lower part.
  local size="${box%%+*}" x y
  x=${box#*+}
  y=${x#*+}
  x=${x%%+*}
  xdotool mousemove $((x + ${size%x*} / 2)) $((y + ${size#*x} - 40)) click 1
  deadline=$((SECONDS + 30))
  while kill -0 "$second" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
  kill -KILL "$second" 2>/dev/null && fail "the message box did not close on its button"
  wait "$second" || status=$?
  [ "$status" -eq 1 ] || fail "the second copy ended with status $status"
  kill -TERM "$game_pid"
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the first copy ended with status $status"
}

run_windowed() {
  run_without_display
  run_second_copy
  local status=0
  timeout --preserve-status -s INT 8 "$work/Tolmaric" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
  check_log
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
}

case "$mode" in
  fullscreen) run_fullscreen ;;
  windowed) run_windowed ;;
  *) fail "unknown mode $mode" ;;
esac
