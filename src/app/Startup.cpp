/*
 * Starts the program's database side. Paths are derived from the executable, the configuration
 * file next to it is read, and the database is connected. Its schema version is then checked and
 * upgraded if the user agrees. Every failure is reported through Messages and ends in a null
 * module or false, so the caller only has to test the result.
 */
#include "app/Startup.h"

#include "app/AppInfo.h"
#include "app/ConfigReader.h"
#include "app/DatabaseInUse.h"
#include "app/TdmfDbUpGrade.h"
#include "platform/Messages.h"
#include "platform/ShutdownSignals.h"
#include "platform/data/DataError.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {
const QString kWrongVersion =
    QStringLiteral("Aplikacja zostanie zamknięta ze względu na nieodpowiednią wersję bazy danych.");
}

StartupPaths StartupPaths::ForExecutable(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    StartupPaths paths;
    // For "/opt/app/prog" the folder is "/opt/app/" and the config file "/opt/app/prog.ini";
    // completeBaseName keeps all but the last suffix, so "prog.exe" also gives "prog.ini".
    paths.programFolder = QDir::toNativeSeparators(exe.absolutePath() + QLatin1Char('/'));
    paths.configFile = paths.programFolder + exe.completeBaseName() + QStringLiteral(".ini");
    return paths;
}

std::unique_ptr<TdmfDB> CreateDatabaseModule(const StartupPaths& paths, Messages& messages,
                                             const UpgradeScripts* scripts) {
    if (!QFileInfo::exists(paths.configFile)) {
        messages.error(QStringLiteral("Nie odnaleziono pliku konfiguracyjnego aplikacji: ") +
                       paths.configFile);
        return nullptr;
    }
    auto db = std::make_unique<TdmfDB>();
    try {
        const TRConProp properties = ReadConfiguration(paths.configFile, paths.programFolder);
        // The inner catch handles only the file-in-use refusal; any other DataError is rethrown to
        // the outer catch and its generic text.
        try {
            db->Connect(properties);
        } catch (const DataError& e) {
            if (!IsDatabaseInUse(e))
                throw;
            messages.error(DatabaseInUseMessage(properties.database, e,
                                                QStringLiteral("Aplikacja zostanie zamknięta.")));
            return nullptr;
        }
    } catch (const DataError& e) {
        messages.error(QStringLiteral("Połączenie do bazy danych nie powiodło się. \n"
                                      "Aplikacja zostanie zamknięta. \n"
                                      "Szczegóły błędu: \n") +
                       e.message());
        return nullptr;
    } catch (const std::runtime_error& e) {
        // The text from ReadConfiguration already names the file and the reason, so it is shown as
        // it is.
        messages.error(QString::fromUtf8(e.what()));
        return nullptr;
    }
    // The engine has taken over SIGTERM and SIGINT with the first connection; ours replace its handlers.
    ShutdownSignals::Install();
    try {
        if (!CheckSchemaVersion(*db, messages, scripts))
            return nullptr;
    } catch (const DataError& e) {
        // Not a database of this program (no version table) or the engine failed while reading it.
        messages.error(e.message());
        return nullptr;
    }
    return db;
}

bool CheckSchemaVersion(TdmfDB& db, Messages& messages, const UpgradeScripts* scripts) {
    const int required = AppInfo::RequiredSchemaVersion;
    const int version = db.ReadSchemaVersion();
    if (version == required)
        return true;
    // A database newer than the program is refused without any upgrade attempt.
    if (version > required) {
        messages.warning(kWrongVersion);
        return false;
    }
    // With required 12 and stored 10, the question names both numbers; a refusal ends startup with
    // the same wrong-version warning.
    if (!messages.question(
            QStringLiteral("Ta wersja aplikacji wymaga bazy danych w wersji %1. Aktualna wersja "
                           "bazy danych to %2. Czy zaktualizować bazę danych?")
                .arg(required)
                .arg(version))) {
        messages.warning(kWrongVersion);
        return false;
    }
    bool upgraded = false;
    QString backup;
    {
        // Scripts given by the caller take precedence; otherwise those in the program's resources
        // are used.
        TdmfDbUpGrade upgrade(db.cnMain, messages, scripts ? *scripts : UpgradeScripts::FromResources());
        upgraded = upgrade.Run(version);
        if (!upgrade.backupFile().isEmpty())
            backup =
                QStringLiteral("\n\nKopia zapasowa bazy danych sprzed aktualizacji: ") + upgrade.backupFile();
        if (upgrade.rebuilt())
            backup += QStringLiteral("\n") + RebuiltFromBackupText();
    }
    if (!upgraded) {
        messages.warning(QStringLiteral("Aplikacja zostanie zamknięta po błędzie aktulizacji bazy danych.") +
                         backup);
        return false;
    }
    messages.information(
        QStringLiteral("Baza danych została zaktualizowana poprawnie. Aktualna wersja to %1.")
            .arg(db.ReadSchemaVersion()) +
        backup);
    return true;
}
