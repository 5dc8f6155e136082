/*
 * Parses the words of ostoja-admin database commands and runs create, version and upgrade.
 * ParseDatabaseWords splits the arguments into flags, positional words, host, port and user, and
 * the other allowed valued options. The local Parse adds --to and the single path, then lets
 * ReadServerPassword fill the password for server targets. OpenExistingDatabase opens the
 * connection and reinstalls the shutdown handlers. The commands print results to standard output
 * and errors to standard error, and return 0, 1, 2 for a wrong call, or 128 plus the signal.
 */
#include "tools/DbCommands.h"

#include "app/BaseDatabase.h"
#include "app/DatabaseInUse.h"
#include "app/TdmfDB.h"
#include "app/TdmfDbUpGrade.h"
#include "platform/Messages.h"
#include "platform/ShutdownSignals.h"
#include "platform/data/DataError.h"
#include "tools/AdminIo.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <optional>

namespace {

// Parsed connection target and optional upgrade target; `to` is set only when --to was given.
struct DbArgs {
    ConnectionTarget target;
    std::optional<int> to;
};

// PATH [--host H] [--port P] [--user U] [--to N]; the password of a server from ISC_PASSWORD or
// the standard input. Returns an error text or an empty one.
QString Parse(const QStringList& args, bool allowTo, DbArgs* out) {
    DatabaseWords words;
    const QString to = QStringLiteral("--to");
    if (QString error = ParseDatabaseWords(args, allowTo ? QStringList{to} : QStringList{}, {}, &words);
        !error.isEmpty())
        return error;
    out->target = words.target;
    if (words.options.contains(to)) {
        const QString value = words.options.value(to);
        bool ok = false;
        const int version = value.toInt(&ok);
        // --to is checked before the path count, so a bad version is reported even when the path
        // is also missing. For example, "8" or "x" is refused.
        if (!ok || version < 2 || version > 7)
            return QStringLiteral("Wersja docelowa musi być liczbą od 2 do 7: %1").arg(value);
        out->to = version;
    }
    if (words.positional.size() != 1)
        return QStringLiteral("Podaj jedną ścieżkę bazy danych.");
    out->target.database = words.positional.first();
    // The password is read last, so it is only asked for once all the words are valid.
    return ReadServerPassword(out->target);
}

} // namespace

QString ParseDatabaseWords(const QStringList& args, const QStringList& valued, const QStringList& flags,
                           DatabaseWords* out) {
    // The user defaults to SYSDBA unless --user is given.
    out->target.user = QStringLiteral("SYSDBA");
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Flags are matched before the "--" test, so a flag such as --replace is never taken as a
        // valued option.
        if (flags.contains(a)) {
            out->flags << a;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            out->positional << a;
            continue;
        }
        // A valued option given as the last word has no value and is refused.
        if (i + 1 >= args.size())
            return QStringLiteral("Brak wartości opcji %1.").arg(a);
        // The next word is taken as the value whatever it is, so "--host --port" sets the host to
        // "--port". A repeated host, port or user keeps its last value.
        const QString value = args.at(++i);
        if (a == QLatin1String("--host")) {
            out->target.host = value;
        } else if (a == QLatin1String("--port")) {
            const std::optional<int> port = ParsePort(value);
            if (!port)
                return QStringLiteral("Port musi być liczbą od 1 do 65535: %1").arg(value);
            out->target.port = *port;
        } else if (a == QLatin1String("--user")) {
            out->target.user = value;
        } else if (valued.contains(a)) {
            out->options.insert(a, value);
        } else {
            return QStringLiteral("Nieznana opcja: %1").arg(a);
        }
    }
    return {};
}

QString ReadServerPassword(ConnectionTarget& target) {
    // A local file database needs no password.
    if (target.host.isEmpty())
        return {};
    // A non-empty ISC_PASSWORD wins. An empty or unset one falls back to standard input.
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    if (target.password.isEmpty()) {
        const std::optional<QString> password = ReadPassword();
        if (!password)
            return QStringLiteral("Brak hasła do serwera bazy danych.");
        target.password = *password;
    }
    return {};
}

bool OpenExistingDatabase(Connection& connection, const ConnectionTarget& target) {
    // The file is checked only for local databases; a server path is left to the server.
    if (target.host.isEmpty() && !QFileInfo::exists(target.database)) {
        PrintErr(QStringLiteral("Nie odnaleziono pliku bazy danych: %1").arg(target.database));
        return false;
    }
    try {
        connection.open(target);
        // The engine has taken over SIGTERM and SIGINT with the first connection; ours replace them.
        ShutdownSignals::Install();
        return true;
    } catch (const DataError& e) {
        // A database in use gets its own message instead of the generic connection failure.
        if (IsDatabaseInUse(e)) {
            PrintErr(DatabaseInUseMessage(target.database, e));
            return false;
        }
        PrintErr(QStringLiteral("Połączenie do bazy danych nie powiodło się: %1").arg(e.message()));
        return false;
    }
}

int CreateDbCommand(const QStringList& args) {
    DbArgs a;
    if (const QString error = Parse(args, false, &a); !error.isEmpty())
        return Refuse(error);
    try {
        // Only a failure is reported here; on success the new database is announced as version 1.
        CreateBaseDatabase(a.target);
    } catch (const DataError& e) {
        PrintErr(QStringLiteral("Nie udało się utworzyć bazy danych: %1").arg(e.message()));
        return 1;
    }
    PrintOut(QStringLiteral("Utworzono bazę danych w wersji 1: %1").arg(a.target.database));
    return 0;
}

int VersionCommand(const QStringList& args) {
    DbArgs a;
    if (const QString error = Parse(args, false, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenExistingDatabase(connection, a.target))
        return 1;
    try {
        PrintOut(QString::number(ReadSchemaVersion(connection)));
    } catch (const DataError& e) {
        PrintErr(QStringLiteral("Nie można odczytać wersji bazy danych: %1").arg(e.message()));
        return 1;
    }
    return 0;
}

int UpgradeCommand(const QStringList& args) {
    DbArgs a;
    if (const QString error = Parse(args, true, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenExistingDatabase(connection, a.target))
        return 1;
    ConsoleMessages messages;
    try {
        const int version = ReadSchemaVersion(connection);
        // Without --to the upgrade goes to version 7.
        const int target = a.to.value_or(7);
        if (version >= target) {
            PrintOut(QStringLiteral("Baza danych jest w wersji %1; nie ma czego aktualizować.").arg(version));
            // Equal versions, or no --to, give 0. Being above an explicit target gives 1, e.g.
            // version 7 with --to 5.
            return version == target || !a.to ? 0 : 1;
        }
        TdmfDbUpGrade upgrade(connection, messages);
        // Progress is printed from the upgrade's callbacks: the backup file, a rebuild from
        // backup, and each component step from N to N+1.
        upgrade.afterBackup = [version](const QString& file) {
            PrintOut(QStringLiteral("Kopia zapasowa bazy danych w wersji %1: %2").arg(version).arg(file));
        };
        upgrade.afterRebuild = [](const QString&) { PrintOut(RebuiltFromBackupText()); };
        upgrade.afterStep = [](const UpgradeStep& step) {
            PrintOut(QStringLiteral("%1: wersja %2 -> %3 wykonana")
                         .arg(step.component)
                         .arg(step.from)
                         .arg(step.from + 1));
        };
        // On failure a requested shutdown takes precedence with 128 plus the signal. Otherwise a
        // version below 1 gets a message here and the exit code is 1.
        if (!upgrade.Run(version, target)) {
            if (ShutdownSignals::Requested())
                return 128 + ShutdownSignals::Signal();
            if (version < 1)
                PrintErr(QStringLiteral("Wersji %1 nie można zaktualizować.").arg(version));
            return 1;
        }
        // The final version is read again from the database rather than assumed from the target.
        PrintOut(QStringLiteral("Baza danych została zaktualizowana poprawnie. Aktualna wersja to %1.")
                     .arg(ReadSchemaVersion(connection)));
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 1;
    }
    return 0;
}
