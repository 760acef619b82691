# The start that the bench scripts share: from the repository's root, with `build` the build folder
# given (relative to the root; default build), the programs that the end-to-end helpers run taken
# from it, a work folder (E2E_WORK_DIR, else a new one), and the helpers of the desktop that
# E2E_DRIVER names (x11 by default; see tests/e2e/driver.sh).
# Usage, in a script of bench/: source "$(dirname "$0")/lib.sh" "${1:-build}"
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(cd "${1:-build}" && pwd)
export E2E_PROGRAM=$build/app/sautelon E2E_PROBE=$build/tests/e2e/x11_probe \
    E2E_WAYLAND_SEAT=$build/tests/e2e/wayland_seat E2E_WAYLAND_PROXY=$build/tests/e2e/wayland_proxy \
    E2E_PNG_PROBE=$build/tests/e2e/png_probe
export E2E_WORK_DIR=${E2E_WORK_DIR:-$(mktemp -d)}
source tests/e2e/driver.sh

# The median of the numbers on standard input, one a line (the mean of the middle two for an even
# count).
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
