#!/usr/bin/env bash
# A Firebird server of the tests' own: started on a free loopback port from a temporary folder that
# holds its configuration, security database and lock files, so no system service or system file is
# used or touched. The state folder (given) tells the server tests where it listens.
#
#   firebird-server.sh start STATE   starts it; when it cannot, writes the reason and exits 77
#   firebird-server.sh stop STATE    stops it and removes its folder (also after a failed start)
#
# STATE/server.env holds FB_HOST, FB_PORT, FB_PASSWORD, FB_FOLDER, FB_PID once it runs;
# STATE/unavailable holds the reason when it could not be started (kept until the next start).
set -uo pipefail

readonly SKIP=77
readonly SERVER_BIN=${OSTOJA_FIREBIRD_SERVER:-/usr/sbin/firebird}
readonly FB_LIB_ROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
readonly SECURITY_SQL=/usr/share/firebird/3.0/security.sql

command=${1:-}
state=${2:-}
if [ -z "$command" ] || [ -z "$state" ]; then
    echo "Użycie: $0 start|stop KATALOG_STANU" >&2
    exit 2
fi

stop_server() {
    local env="$state/server.env"
    [ -f "$env" ] || return 0
    local FB_PID="" FB_FOLDER=""
    # shellcheck disable=SC1090
    source "$env"
    if [ -n "$FB_PID" ] && kill -0 "$FB_PID" 2>/dev/null; then
        kill -TERM "$FB_PID" 2>/dev/null
        for _ in $(seq 1 50); do
            kill -0 "$FB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$FB_PID" 2>/dev/null && kill -KILL "$FB_PID" 2>/dev/null
    fi
    case "$FB_FOLDER" in
        */ostoja-fbserver.*) rm -rf "$FB_FOLDER" ;;
    esac
    rm -f "$env"
    echo "Serwer testowy Firebird zatrzymany."
}

unavailable() {
    mkdir -p "$state"
    echo "$1" > "$state/unavailable"
    echo "Serwer testowy Firebird nie działa: $1" >&2
    echo "Testy w trybie serwera zostaną pominięte." >&2
    [ -n "${folder:-}" ] && [ -f "$folder/server.log" ] && tail -n 20 "$folder/server.log" >&2
    [ -n "${folder:-}" ] && rm -rf "$folder"
    exit $SKIP
}

# The server's configuration: loopback only, users and grants in its own security database.
write_config() {
    cat > "$folder/firebird.conf" <<EOF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $folder/security3.fdb
AuthServer = Srp
UserManager = Srp
DatabaseAccess = Full
UdfAccess = None
EOF
}

port_answers() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_server() {
    stop_server >/dev/null # whatever an interrupted run left behind
    mkdir -p "$state"
    rm -f "$state/unavailable"
    [ -x "$SERVER_BIN" ] || unavailable "brak programu serwera $SERVER_BIN (pakiet firebird3.0-server)"
    command -v isql-fb >/dev/null || unavailable "brak isql-fb (pakiet firebird3.0-utils)"
    [ -f "$SECURITY_SQL" ] || unavailable "brak $SECURITY_SQL (pakiet firebird3.0-server)"

    folder=$(mktemp -d "${TMPDIR:-/tmp}/ostoja-fbserver.XXXXXX") || unavailable "nie można utworzyć folderu tymczasowego"
    mkdir -p "$folder/lock"
    local password
    password="t$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"

    # The server's root folder: its own firebird.conf and databases.conf (the security database),
    # the messages, character sets and plug-in list of the installed engine.
    ln -s "$FB_LIB_ROOT/firebird.msg" "$folder/firebird.msg"
    cp -rL "$FB_LIB_ROOT/intl" "$folder/intl" # as links the engine finds no character set
    cp "$FB_LIB_ROOT/plugins.conf" "$folder/plugins.conf" 2>/dev/null || : > "$folder/plugins.conf"
    cat > "$folder/databases.conf" <<EOF
security.db = $folder/security3.fdb
EOF
    write_config 0
    export FIREBIRD="$folder" FIREBIRD_LOCK="$folder/lock"
    unset ISC_USER ISC_PASSWORD

    # The security database as the Debian package builds it, with a SYSDBA password of this run.
    {
        echo "create database '$folder/security3.fdb';" | isql-fb -q -user SYSDBA &&
            isql-fb -q -user SYSDBA -i "$SECURITY_SQL" "$folder/security3.fdb" &&
            echo "create or alter user SYSDBA password '$password'; commit;" | isql-fb -q -user SYSDBA "$folder/security3.fdb"
    } > "$folder/security.log" 2>&1 || unavailable "nie można utworzyć bazy bezpieczeństwa: $(tail -n 3 "$folder/security.log")"

    local attempt port pid
    for attempt in 1 2 3 4 5; do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        port_answers "$port" && continue
        write_config "$port"
        setsid "$SERVER_BIN" </dev/null >"$folder/server.log" 2>&1 &
        pid=$!
        for _ in $(seq 1 100); do
            port_answers "$port" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if port_answers "$port"; then
            cat > "$state/server.env" <<EOF
FB_HOST=127.0.0.1
FB_PORT=$port
FB_PASSWORD=$password
FB_FOLDER=$folder
FB_PID=$pid
EOF
            rm -f "$state/unavailable"
            echo "Serwer testowy Firebird działa: 127.0.0.1/$port (folder $folder, proces $pid)."
            return 0
        fi
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    unavailable "serwer nie zaczął przyjmować połączeń na porcie pętli zwrotnej (5 prób)"
}

case "$command" in
    start) start_server ;;
    stop) stop_server ;;
    *)
        echo "Nieznane polecenie: $command" >&2
        exit 2
        ;;
esac
