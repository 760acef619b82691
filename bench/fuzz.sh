#!/usr/bin/env bash
# Runs each libFuzzer target for a set time, at most three at a time under nice, starting from a
# copy of its checked-in corpus, and prints executions per second, total executions, coverage and
# what was found. New inputs and crash reproducers stay in the work folder (printed at the end);
# a crash's reproducer belongs in tests/fuzz/corpus/TARGET once the fault is fixed.
# Usage: bench/fuzz.sh [SECONDS] [TARGET...]          (default 600 seconds, every target)
# The Clang build is made first if needed: build-fuzz, with the sanitizers and libFuzzer's coverage
# in every library.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=($(cd tests/fuzz/corpus && ls))
fi
scripts/deps.sh test >/dev/null
if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DSAUTELON_FUZZ=ON -DSAUTELON_SANITIZE=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
        -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
cmake --build build-fuzz --target fuzzers >/dev/null
work=${FUZZ_WORK_DIR:-$(mktemp -d)}
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"

run_one() {
    local target=$1 dir=$work/$1
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp tests/fuzz/corpus/"$target"/* "$dir/corpus/"
    nice -n 10 build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
    run_one "$target" &
    running=$((running + 1))
    if [ $running -ge 3 ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

printf '%-20s %10s %14s %8s %s\n' target exec/s executions coverage found
for target in "${targets[@]}"; do
    log=$work/$target/log
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    found=$(ls "$work/$target/artifacts" | tr '\n' ' ')
    printf '%-20s %10s %14s %8s %s\n' "$target" "$(stat average_exec_per_sec)" \
        "$(stat number_of_executed_units)" "${coverage:-?}" "${found:-nothing}"
done
echo "work folder: $work"
