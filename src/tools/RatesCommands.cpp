/*
 * Runs the rates command, which writes a year's rate tables from a database into files in a
 * folder, or reads them back. All words are checked, the password is read and, for an import, the
 * folder is checked, all before the database is opened. Report then turns the result of
 * ExportRateYear or ImportRateYear into printed problems or one success line, plus the exit code.
 */
#include "tools/RatesCommands.h"

#include "platform/Console.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "rates/RateYear.h"
#include "tools/AdminIo.h"
#include "tools/DbCommands.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// On failure prints each problem on its own line and returns 1; for an import (reading) it also
// states that nothing was saved. On success, done formats the row count into the single line
// printed on standard output.
int Report(const RateYearResult& result, bool reading, const std::function<QString(int rows)>& done) {
    if (!result.ok()) {
        for (const RateProblem& p : result.problems)
            PrintErr(p.text());
        if (reading)
            PrintErr(QStringLiteral("Nic nie zostało zapisane."));
        return 1;
    }
    PrintOut(done(result.rows));
    return 0;
}

} // namespace

int RatesCommand(const QStringList& args) {
    DatabaseWords words;
    const QString newFlag = QStringLiteral("--new");
    if (const QString error = ParseDatabaseWords(args, {}, {newFlag}, &words); !error.isEmpty())
        return Refuse(error);
    const QStringList& positional = words.positional;
    if (positional.size() != 4 ||
        (positional.at(0) != QLatin1String("export") && positional.at(0) != QLatin1String("import")))
        return Refuse(
            QStringLiteral("Użycie: ostoja-admin rates export BAZA ROK FOLDER albo ostoja-admin rates "
                           "import BAZA ROK FOLDER [--new]"));
    const bool exporting = positional.at(0) == QLatin1String("export");
    const bool newYear = words.flags.contains(newFlag);
    // --new is a flag of import only; combined with export the words are refused before any year
    // or folder is looked at.
    if (exporting && newYear)
        return Refuse(QStringLiteral("Opcja --new dotyczy tylko wczytywania stawek (import)."));
    bool ok = false;
    const int year = positional.at(2).toInt(&ok);
    // The year must parse and lie in 1900–9999, so "99" or "10000" is refused.
    if (!ok || year < 1900 || year > 9999)
        return Refuse(QStringLiteral("Rok musi być liczbą czterocyfrową: %1").arg(positional.at(2)));
    ConnectionTarget& target = words.target;
    target.database = positional.at(1);
    // The rate files are this machine's, also for a database on a server.
    const QString folder = positional.at(3);
    if (const QString error = ReadServerPassword(target); !error.isEmpty())
        return Refuse(error);
    // Only an import needs the folder to exist beforehand; an export is not checked here.
    if (!exporting && !QFileInfo(folder).isDir()) {
        PrintErr(QStringLiteral("Nie odnaleziono folderu: %1").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenExistingDatabase(connection, target))
        return 1;
    try {
        if (exporting)
            return Report(ExportRateYear(connection, year, folder), false, [&](int rows) {
                return QStringLiteral("Zapisano stawki roku %1 do folderu %2 (wierszy: %3).")
                    .arg(year)
                    .arg(QDir::toNativeSeparators(folder))
                    .arg(rows);
            });
        return Report(ImportRateYear(connection, year, folder, newYear), true, [&](int rows) {
            return QStringLiteral("Wczytano stawki roku %1 (wierszy: %2).").arg(year).arg(rows);
        });
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 1;
    }
}
