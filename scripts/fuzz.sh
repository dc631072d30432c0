#!/usr/bin/env bash
# Coverage-guided fuzzing with clang's libFuzzer, for the fuzz targets that
# offer LLVMFuzzerTestOneInput (tests/fuzz). ./test.sh runs the same targets
# as short fixed-seed loops instead.
#
#   scripts/fuzz.sh                 every such target, 10 minutes each
#   scripts/fuzz.sh 60 ini_reader   one target for 60 seconds
#
# Inputs that crash are written to build/fuzz/crashes/<target>/; keep them as
# regression cases in the target's fixed-seed loop once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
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
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
  (cd build/fuzz/bin && "./fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix="../crashes/$target/" "../corpus/$target")
done
