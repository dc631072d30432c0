#!/usr/bin/env bash
# Builds the test configuration (sanitizers on) and runs every test headless,
# then one smoke test in a real window under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages libgtest-dev locales xdotool imagemagick x11-utils
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTOLMARIC_SANITIZE=ON -DTOLMARIC_TESTS=ON >/dev/null
cmake --build build/test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300
# The sound tests again under the thread sanitizer, in a build of their own.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLMARIC_TESTS=ON \
  -DTOLMARIC_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  >/dev/null
cmake --build build/tsan --target test_audio_threads
TSAN_OPTIONS=halt_on_error=1 build/tsan/bin/test_audio_threads
if [ -x scripts/smoke.sh ]; then
  unset SDL_VIDEODRIVER
  xvfb-run -a -s "-screen 0 800x600x24" scripts/smoke.sh build/test/bin
  xvfb-run -a -s "-screen 0 800x600x24" scripts/smoke_game.sh build/test/bin
  xvfb-run -a -s "-screen 0 800x600x24" scripts/smoke_music.sh build/test/bin
  # The play benchmark's whole path for two seconds of play: the menus clicked
  # through, the bot at the controls, the fill counted (the probe it loads is
  # built without the sanitizers, so it comes before their runtime).
  if [ -x build/test/bin/bench_play ]; then
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 \
      xvfb-run -a -s "-screen 0 800x600x24" build/test/bin/bench_play 1 2 >/dev/null
  fi
  # Full screen on a desktop larger than the frame, with no window manager
  # (the X and OpenGL libraries keep a few allocations to the end here).
  (cd build/test/bin && MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=0 \
    xvfb-run -a -s "-screen 0 1280x1024x24" ./test_platform \
    --gtest_filter='OpenGLFullScreenTest.*')
  # The game itself, full screen there: what the X server shows of it.
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/smoke_game.sh build/test/bin fullscreen
fi
