#!/usr/bin/env bash
# Builds the program and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
ostoja_install_packages
ostoja_build build
# The server tests' own Firebird server is stopped by the tests' clean-up; this covers an interrupted
# run. Skipped server tests are named with the reason.
finish() {
    if [ -f build/test-server/unavailable ]; then
        echo "Testy w trybie serwera pominięte: serwer testowy Firebird nie działa" \
             "($(cat build/test-server/unavailable))." >&2
    fi
    bash tests/server/firebird-server.sh stop build/test-server >/dev/null 2>&1 || true
}
trap finish EXIT
(
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
)
