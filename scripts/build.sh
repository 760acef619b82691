#!/usr/bin/env bash
# Configures and builds one build folder: configures when the folder is new or options are given
# (they stay in its cache), then builds. Usage: scripts/build.sh DIR [cmake -D options...]
set -euo pipefail
dir=$1
shift
if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    echo "build: configuring $dir $*"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
echo "build: building $dir"
cmake --build "$dir"
