#!/usr/bin/env bash
# The search road's times (bench_search_road): builds talumd and the bench in a
# release build, builds the demo library into that build folder, and runs the
# bench offscreen against it. Extra arguments go to the bench (Google Benchmark
# flags, e.g. --benchmark_filter=Rtf).
# Environment: BUILD_DIR (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target talumd bench_search_road >/dev/null

library="$build/bench/demo-library"
# Built again when talumd or the demo library's sources changed since.
if [ ! -e "$library/.ready" ] || [ "$build/src/server/talumd" -nt "$library/.ready" ] ||
   [ -n "$(find data/demo scripts/demo-library -newer "$library/.ready" -print -quit)" ]; then
  scripts/demo-library "$library" "$build/src/server/talumd"
  touch "$library/.ready"
fi

uptime
TALUMD="$PWD/$build/src/server/talumd" TALUM_DEMO_LIBRARY="$PWD/$library" QT_QPA_PLATFORM=offscreen \
  "$build/bench/bench_search_road" "$@"
