#!/usr/bin/env bash
# Builds the release configuration and starts the program on its bundled data.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
program=build/release/bin/Tolmaric
[ -x "$program" ] || program=build/release/bin/tolmaric_demo
exec "$program" "$@"
