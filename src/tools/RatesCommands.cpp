#include "tools/RatesCommands.h"

#include "platform/Console.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "rates/RateYear.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

int Refuse(const QString& message) {
    PrintErr(message);
    return 2;
}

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
    QStringList words = args;
    const bool newYear = words.removeAll(QStringLiteral("--new")) > 0;
    if (words.size() != 4 ||
        (words.at(0) != QLatin1String("export") && words.at(0) != QLatin1String("import")))
        return Refuse(
            QStringLiteral("Użycie: ostoja-admin rates export BAZA ROK FOLDER albo ostoja-admin rates "
                           "import BAZA ROK FOLDER [--new]"));
    const bool exporting = words.at(0) == QLatin1String("export");
    if (exporting && newYear)
        return Refuse(QStringLiteral("Opcja --new dotyczy tylko wczytywania stawek (import)."));
    bool ok = false;
    const int year = words.at(2).toInt(&ok);
    if (!ok || year < 1900 || year > 9999)
        return Refuse(QStringLiteral("Rok musi być liczbą czterocyfrową: %1").arg(words.at(2)));
    const QString database = words.at(1);
    const QString folder = words.at(3);
    if (!QFileInfo::exists(database)) {
        PrintErr(QStringLiteral("Nie odnaleziono pliku bazy danych: %1").arg(database));
        return 1;
    }
    if (!exporting && !QFileInfo(folder).isDir()) {
        PrintErr(QStringLiteral("Nie odnaleziono folderu: %1").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    Connection connection(QStringLiteral("ostoja-admin"));
    try {
        connection.open(ConnectionTarget{{}, 3050, database, QStringLiteral("SYSDBA"), {}});
    } catch (const DataError& e) {
        PrintErr(QStringLiteral("Połączenie do bazy danych nie powiodło się: %1").arg(e.message()));
        return 1;
    }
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
