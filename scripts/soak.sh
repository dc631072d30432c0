#!/usr/bin/env bash
# The soak: the bot plays every pack in order through the game's own front
# end, in one process of the sanitized test build (build/test, as ./test.sh
# makes it), with the leak checker at exit. Long (tens of minutes), so it is
# not part of ./test.sh, which runs its one-level form.
#
#   scripts/soak.sh            build what it needs, then soak
#
# Prints the bot's table (level, frames, balls lost, points), the totals, and
# the wall time and peak memory of the process.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -d build/test ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTOLMARIC_SANITIZE=ON -DTOLMARIC_TESTS=ON >/dev/null
fi
cmake --build build/test --target test_game_frontend tolmaric_data_files \
  tolmaric_media_files
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
cd build/test/bin
timer=()
[ -x /usr/bin/time ] && timer=(/usr/bin/time -f "soak: wall %e s, peak memory %M KiB")
"${timer[@]}" ./test_game_frontend --gtest_also_run_disabled_tests \
  --gtest_filter='Soak.DISABLED_EveryPackInOrder'
