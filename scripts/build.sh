#!/usr/bin/env bash
# Configures (once) and builds one build folder. Usage: scripts/build.sh DIR [cmake -D options...]
set -euo pipefail
dir=$1
shift
if [ ! -f "$dir/build.ninja" ]; then
    echo "build: configuring $dir $*"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
echo "build: building $dir"
cmake --build "$dir"
