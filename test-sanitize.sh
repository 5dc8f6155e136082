#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer and runs
# every test there (any report of either fails the run); CI runs it after ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
ostoja_install_packages
started=$(date +%s)
# -O1 and line tables only: half the compile time of the normal tree, stack traces with lines still.
ostoja_build build-sanitize -DOSTOJA_SANITIZE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cd build-sanitize
# tst_HardKill is left to ./test.sh: it kills the companion tool with SIGKILL and checks what the engine
# left on disk, which a sanitized build of this process does not make any surer.
# Leaks are findings too, but for those of the database libraries listed in the suppressions.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/../tests/lsan-suppressions.txt:print_suppressions=0" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "$(nproc)" -E '^tst_HardKill$' "$@"
echo "Sanitizer build and tests: $(($(date +%s) - started)) s"
