#!/usr/bin/env bash
# Coverage-guided fuzzing with clang's libFuzzer, for the fuzz targets in
# tests/fuzz (each offers LLVMFuzzerTestOneInput). ./test.sh runs the same
# targets as short fixed-seed loops instead.
#
#   scripts/fuzz.sh                 every target, 10 minutes each
#   scripts/fuzz.sh 60 ini_reader   one target for 60 seconds
#
# FUZZ_JOBS targets run at once (default 3), each on one core at low priority.
# A target's corpus grows in build/fuzz/corpus/<target>/ (its first run puts
# the loop's seeds there) and also reads the kept cases in
# tests/fuzz/cases/<target>/. Its output goes to build/fuzz/logs/<target>.log;
# an input that crashes, or hangs for two minutes (the machine may be busy),
# is written to build/fuzz/crashes/<target>/.
# Keep it in tests/fuzz/cases/<target>/ once the fault is mended: the
# fixed-seed loop replays every kept case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
jobs=${FUZZ_JOBS:-3}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLMARIC_SANITIZE=ON -DTOLMARIC_TESTS=ON -DTOLMARIC_LIBFUZZER=ON \
  -DTOLMARIC_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*.cpp; do
    grep -q LLVMFuzzerTestOneInput "$source" && targets+=("$(basename "$source" .cpp)")
  done
fi
nice -n 10 cmake --build build/fuzz -j 3 --target "${targets[@]/#/fuzz_}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run_target() {
  local target=$1 kept="$PWD/tests/fuzz/cases/$1" out="$PWD/build/fuzz"
  mkdir -p "$out/corpus/$target" "$out/crashes/$target" "$out/logs"
  # Full paths: a target may change its working folder.
  local corpora=("$out/corpus/$target")
  [ -d "$kept" ] && corpora+=("$kept")
  (cd build/fuzz/bin && nice -n 15 "./fuzz_$target" -max_total_time="$seconds" \
    -max_len=65536 -timeout=120 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$target/" "${corpora[@]}") \
    >"build/fuzz/logs/$target.log" 2>&1
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  echo "fuzzing $target for $seconds s"
  run_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

for target in "${targets[@]}"; do
  log="build/fuzz/logs/$target.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  rss=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  found=$(ls "build/fuzz/crashes/$target" | wc -l)
  echo "$target: ${runs:-?} runs, coverage ${cov:-?}, peak RSS ${rss:-?} MB," \
    "$found inputs in build/fuzz/crashes/$target"
done
exit "$failed"
