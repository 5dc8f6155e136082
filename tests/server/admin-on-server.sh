#!/usr/bin/env bash
# An office set-up on the tests' own server, as the README describes it, through ostoja-admin: a user
# for the program, the database created by that user (its owner) and upgraded to version 7, a
# workstation's configuration file; with the refusals a mistyped password or an existing database
# must give. Run by with-server.sh (OSTOJA_TEST_SERVER = host/port, OSTOJA_TEST_SERVER_PASSWORD).
set -uo pipefail
admin=$1
host=${OSTOJA_TEST_SERVER%/*}
port=${OSTOJA_TEST_SERVER##*/}
sysdba_password=$OSTOJA_TEST_SERVER_PASSWORD
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
db="$dir/biuro.fdb"
user=OSTOJA_BIURO
password='Hasło biura 1'
failures=0
out=""

fail() {
    echo "BŁĄD: $*" >&2
    failures=$((failures + 1))
}

# expect NAME EXIT_CODE TEXT -- command...: the command ends with the code and prints the text.
expect() {
    local name=$1 code=$2 text=$3
    shift 4
    local rc
    out=$("$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$code" ]; then
        fail "$name: kod wyjścia $rc zamiast $code; wynik: $out"
    elif ! grep -qF -- "$text" <<<"$out"; then
        fail "$name: brak „$text” w wyniku: $out"
    else
        echo "ok: $name"
    fi
}

sysdba_sql() {
    isql-fb -q -ch UTF8 -user SYSDBA -password "$sysdba_password" "$host/$port:$1"
}

# The program's user, allowed to create databases (granted in the server's security database).
printf "create or alter user %s password '%s';\ngrant create database to user %s;\ncommit;\n" \
    "$user" "$password" "$user" | sysdba_sql security.db || fail "nie można utworzyć użytkownika $user"

expect "create-db jako użytkownik programu" 0 "Utworzono bazę danych w wersji 1: $db" -- \
    bash -c 'printf "%s\n" "$1" | "$2" create-db "$3" --host "$4" --port "$5" --user "$6"' \
    _ "$password" "$admin" "$db" "$host" "$port" "$user"
expect "właściciel bazy" 0 "$user" -- \
    bash -c 'echo "select mon\$owner from mon\$database;" | isql-fb -q -ch UTF8 -user "$1" -password "$2" "$3"' \
    _ "$user" "$password" "$host/$port:$db"

export ISC_PASSWORD="$password"
expect "version przed aktualizacją" 0 "1" -- "$admin" version "$db" --host "$host" --port "$port" --user "$user"
expect "upgrade do wersji 7" 0 "Aktualna wersja to 7." -- \
    "$admin" upgrade "$db" --host "$host" --port "$port" --user "$user"
for step in "sqlprcsrV1_V2: wersja 1 -> 2" "sqlprcsrV6_V7: wersja 6 -> 7"; do
    grep -qF "$step wykonana" <<<"$out" || fail "upgrade: brak kroku „$step”: $out"
done
expect "version po aktualizacji" 0 "7" -- "$admin" version "$db" --host "$host" --port "$port" --user "$user"
expect "ponowny upgrade" 0 "nie ma czego aktualizować" -- \
    "$admin" upgrade "$db" --host "$host" --port "$port" --user "$user"

# A statement brought in and its printouts written, both on the server's database.
example="$(dirname "$0")/../data/statement/example.json"
expect "statement import na serwerze" 0 "" -- \
    "$admin" statement import "$db" "$example" --host "$host" --port "$port" --user "$user"
zid=$(tail -n 1 <<<"$out")
expect "print na serwerze" 0 "$dir/wydruki/Zestawienie zbiorcze - " -- \
    "$admin" print "$db" "$zid" --out "$dir/wydruki" --host "$host" --port "$port" --user "$user"
written=$(grep -c '\.pdf$' <<<"$out")
[ "$written" -gt 10 ] && [ "$(ls "$dir/wydruki" | wc -l)" -eq "$written" ] ||
    fail "print na serwerze: $written plików w wykazie: $out"

# A backup of the server's database and its restore into another one, both files the server's own.
backup="$dir/biuro.fbk"
copy="$dir/kopia.fdb"
expect "backup na serwerze" 0 "Zapisano kopię zapasową bazy danych: $backup" -- \
    "$admin" backup "$db" "$backup" --host "$host" --port "$port" --user "$user"
expect "restore na serwerze" 0 "Odtworzono bazę danych: $copy" -- \
    "$admin" restore "$backup" "$copy" --host "$host" --port "$port" --user "$user"
expect "zestawienie w odtworzonej bazie" 0 "$zid" -- \
    "$admin" statement list "$copy" --host "$host" --port "$port" --user "$user"
expect "restore na istniejącą bazę" 1 "Baza danych „$copy” już istnieje." -- \
    "$admin" restore "$backup" "$copy" --host "$host" --port "$port" --user "$user"
expect "restore --replace na serwerze" 0 "Odtworzono bazę danych: $copy" -- \
    "$admin" restore "$backup" "$copy" --replace --host "$host" --port "$port" --user "$user"
expect "wersja odtworzonej bazy" 0 "7" -- "$admin" version "$copy" --host "$host" --port "$port" --user "$user"

# The rates of a year written to this machine's files and read back as a new year.
expect "rates export na serwerze" 0 "Zapisano stawki roku 2012" -- \
    "$admin" rates export "$copy" 2012 "$dir/stawki" --host "$host" --port "$port" --user "$user"
expect "rates import na serwerze" 0 "Wczytano stawki roku 2013" -- \
    "$admin" rates import "$copy" 2013 "$dir/stawki" --new --host "$host" --port "$port" --user "$user"

# An existing database is never replaced (nor dropped by the failed attempt).
expect "create-db na istniejącej bazie" 1 "Nie udało się utworzyć bazy danych" -- \
    "$admin" create-db "$db" --host "$host" --port "$port" --user "$user"
expect "baza po odmowie" 0 "7" -- "$admin" version "$db" --host "$host" --port "$port" --user "$user"

ISC_PASSWORD="zle haslo" expect "złe hasło" 1 "Połączenie do bazy danych nie powiodło się" -- \
    "$admin" version "$db" --host "$host" --port "$port" --user "$user"
expect "zły port" 1 "Połączenie do bazy danych nie powiodło się" -- \
    "$admin" version "$db" --host "$host" --port 1 --user "$user"
unset ISC_PASSWORD

# A workstation's configuration: the password from standard input, enciphered in the file.
ini="$dir/ostoja.ini"
expect "write-ini stanowiska" 0 "Zapisano plik konfiguracyjny: $ini" -- \
    bash -c 'printf "%s\n" "$1" | "$2" write-ini "$3" --host "$4" --port "$5" --database "$6" --user "$7"' \
    _ "$password" "$admin" "$ini" "$host" "$port" "$db" "$user"
grep -qF "$password" "$ini" && fail "hasło zapisane jawnie w $ini"
config=$("$admin" show-config "$ini" --reveal 2>&1)
for line in "embedded: nie" "host: $host" "port: $port" "database: $db" "user: $user" "password: $password"; do
    grep -qxF -- "$line" <<<"$config" || fail "show-config: brak wiersza „$line”: $config"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures błędów" >&2
    exit 1
fi
echo "Przygotowanie bazy na serwerze: wszystko poprawnie."
