#!/usr/bin/env bash
# Runs a test program against the tests' own Firebird server (see firebird-server.sh):
#   with-server.sh STATE PROGRAM [ARGS...]
# The program reaches its databases through the server named by OSTOJA_TEST_SERVER. When the server
# could not be started the test is skipped (exit 77) and says why; a server that was started and has
# gone away is a failure.
set -uo pipefail
state=$1
shift
if [ ! -f "$state/server.env" ]; then
    reason="nie został uruchomiony"
    [ -f "$state/unavailable" ] && reason=$(cat "$state/unavailable")
    echo "Pominięto: serwer testowy Firebird nie działa ($reason)."
    exit 77
fi
# shellcheck disable=SC1091
source "$state/server.env"
if ! kill -0 "$FB_PID" 2>/dev/null; then
    echo "Serwer testowy Firebird (proces $FB_PID) już nie działa." >&2
    exit 1
fi
export OSTOJA_TEST_SERVER="$FB_HOST/$FB_PORT" OSTOJA_TEST_SERVER_PASSWORD="$FB_PASSWORD"
exec "$@"
