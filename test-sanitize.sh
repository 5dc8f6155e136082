#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there
# (any report of either fails the run). Not yet part of CI: some window tests still raise findings.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
ostoja_install_packages
started=$(date +%s)
ostoja_build build-sanitize -DOSTOJA_SANITIZE=ON
cd build-sanitize
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "$(nproc)" "$@"
echo "Sanitizer build and tests: $(($(date +%s) - started)) s"
