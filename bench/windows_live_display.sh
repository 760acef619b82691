#!/usr/bin/env bash
# The live display's cost per repaint on Windows, bare and through the framework, under Wine on
# a private Xvfb. Usage: bench/windows_live_display.sh [BUILD_DIR] (default build-windows/x86_64)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows/x86_64}
cmake --build "$build" --target bench_windows_live_display >&2
tests/windows/wine_run.sh "$build/bench/windows/bench_windows_live_display.exe"
