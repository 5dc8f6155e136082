/*
 * Dispatches the statement command. copy and check go to their own handlers; list, export and
 * import share one parser, one way of opening the database and one error handler here.
 * OpenStatementDatabase opens the database, requires schema version kSchemaVersion and makes the
 * connection the program's main one; the copy and check tools use it too. List prints one
 * tab-separated line per statement, Export writes a statement file to standard output or to a
 * file, and Import reads one back or, with --check, only compares it.
 */
#include "tools/StatementCommands.h"

#include "app/TdmfDB.h"
#include "platform/Console.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "statementfile/StatementFileWriter.h"
#include "statementfile/StatementImport.h"
#include "tools/AdminIo.h"
#include "tools/DbCommands.h"
#include "tools/StatementToolCommands.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The only schema version the statement commands accept; a database at any other version is
// refused and pointed to upgrade.
constexpr int kSchemaVersion = 7;

// positional keeps every plain word, the database path first. out is filled only for export and
// check only for import.
struct Args {
    QStringList positional;
    ConnectionTarget target;
    QString out;
    bool check = false;
};

// DB [ARG] [--host H] [--port P] [--user U] [--out FILE] [--check]; an error text or an empty one.
QString Parse(const QStringList& args, const QString& command, Args* a) {
    DatabaseWords words;
    const QString out = QStringLiteral("--out"), check = QStringLiteral("--check");
    const bool exporting = command == QLatin1String("export");
    const bool importing = command == QLatin1String("import");
    // --out is a known option only for export and --check only for import, so giving either to
    // another subcommand is an error from ParseDatabaseWords.
    if (QString error = ParseDatabaseWords(args, exporting ? QStringList{out} : QStringList{},
                                           importing ? QStringList{check} : QStringList{}, &words);
        !error.isEmpty())
        return error;
    a->target = words.target;
    a->positional = words.positional;
    a->out = words.options.value(out);
    a->check = words.flags.contains(check);
    // list takes just the database; export takes the database and a statement number, import the
    // database and a file path. The error text names what the subcommand needs.
    const int expected = command == QLatin1String("list") ? 1 : 2;
    if (a->positional.size() != expected)
        return command == QLatin1String("list") ? QStringLiteral("Podaj ścieżkę bazy danych.")
               : command == QLatin1String("export")
                   ? QStringLiteral("Podaj ścieżkę bazy danych i numer zestawienia.")
                   : QStringLiteral("Podaj ścieżkę bazy danych i plik zestawienia.");
    a->target.database = a->positional.first();
    return ReadServerPassword(a->target);
}

// The inner joins drop a statement that lacks any of its linked year, half-year, subject or state
// rows. Each line holds the number, year, half-year, rate year, subject and state, each trimmed
// and separated by tabs.
int List(Connection& cn) {
    QSqlQuery q = cn.run(QStringLiteral("SELECT z_id, rz.rok_nazwa, pr_nazwa, rso.rok_nazwa, pdm_nazwa, "
                                        "stz_nazwa FROM zestawienia INNER JOIN lata rz "
                                        "ON rz.rok_id = z_rok_id INNER JOIN lata rso ON rso.rok_id = "
                                        "z_rok_st_opl_id INNER JOIN polrocza ON pr_id = "
                                        "z_pr_id INNER JOIN podmioty ON pdm_id = z_pdm_id INNER JOIN "
                                        "stan_zestawienia ON stz_id = z_stz_id ORDER BY "
                                        "z_id"));
    while (q.next()) {
        QStringList line;
        for (int i = 0; i < 6; ++i)
            line << q.value(i).toString().trimmed();
        PrintOut(line.join(QLatin1Char('\t')));
    }
    return 0;
}

int Export(Connection& cn, const Args& a) {
    bool ok = false;
    const int zId = a.positional.at(1).toInt(&ok);
    // A word that is not a positive integer gives exit code 2 before any query is run.
    if (!ok || zId <= 0) {
        PrintErr(
            QStringLiteral("Numer zestawienia musi być liczbą większą od zera: %1").arg(a.positional.at(1)));
        return 2;
    }
    const QByteArray file = ExportStatement(cn, zId);
    if (a.out.isEmpty()) {
        // The raw bytes go out through fwrite with no text conversion. The flush ensures that a
        // pipe reading standard output gets all of them.
        fwrite(file.constData(), 1, size_t(file.size()), stdout);
        fflush(stdout);
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing file as it was.
    QSaveFile out(a.out);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        PrintErr(QStringLiteral("Nie można zapisać pliku %1: %2").arg(a.out, out.errorString()));
        return 1;
    }
    return 0;
}

int Import(Connection& cn, const Args& a) {
    QFile in(a.positional.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        PrintErr(QStringLiteral("Nie można odczytać pliku %1: %2").arg(in.fileName(), in.errorString()));
        return 1;
    }
    // With check set, the result carries the differences between the file and the computed values;
    // they are printed below.
    const StatementImportResult result = ImportStatement(cn, in.readAll(), a.check);
    if (!result.ok()) {
        PrintErr(result.error);
        return 1;
    }
    if (a.check) {
        for (const StatementFileDifference& d : result.differences)
            PrintOut(QStringLiteral("%1: w pliku %2, obliczono %3").arg(d.path, d.inFile, d.computed));
        if (result.differences.isEmpty())
            PrintOut(QStringLiteral("Brak różnic."));
        // 1 when any difference is found and 0 for none, so a script can test the outcome.
        return result.differences.isEmpty() ? 0 : 1;
    }
    // Without --check, the statement number from the result is printed alone on standard output.
    PrintOut(QString::number(result.zId));
    return 0;
}

} // namespace

// Prints a reason and answers false when the database cannot be opened, when its version cannot be
// read, or when the version differs from kSchemaVersion. On success the caller's connection is
// registered by address as the main one, so it must outlive every use made through that
// registration.
bool OpenStatementDatabase(Connection& connection, const ConnectionTarget& target) {
    if (!OpenExistingDatabase(connection, target))
        return false;
    try {
        const int version = ReadSchemaVersion(connection);
        if (version != kSchemaVersion) {
            PrintErr(QStringLiteral(
                         "Baza danych jest w wersji %1; zestawienia wymagają wersji %2 (polecenie upgrade).")
                         .arg(version)
                         .arg(kSchemaVersion));
            return false;
        }
    } catch (const DataError& e) {
        PrintErr(QStringLiteral("Połączenie do bazy danych nie powiodło się: %1").arg(e.message()));
        return false;
    }
    SetMainConnection(&connection);
    return true;
}

int StatementCommand(const QStringList& args) {
    // value(0) answers an empty string when there are no words, which falls through to the error
    // below.
    const QString command = args.value(0);
    // copy and check parse their own words, so they receive the words after the subcommand name
    // and skip this file's Parse.
    if (command == QLatin1String("copy"))
        return StatementCopyCommand(args.mid(1));
    if (command == QLatin1String("check"))
        return StatementCheckCommand(args.mid(1));
    if (command != QLatin1String("list") && command != QLatin1String("export") &&
        command != QLatin1String("import")) {
        PrintErr(QStringLiteral("Polecenie statement: list, export, import, copy albo check."));
        return 2;
    }
    Args a;
    if (const QString error = Parse(args.mid(1), command, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenStatementDatabase(connection, a.target))
        return 1;
    // A DataError from any of the three subcommands is reported the same way, with exit code 1.
    try {
        if (command == QLatin1String("list"))
            return List(connection);
        if (command == QLatin1String("export"))
            return Export(connection, a);
        return Import(connection, a);
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 1;
    }
}
