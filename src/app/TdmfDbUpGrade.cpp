#include "app/TdmfDbUpGrade.h"

#include "app/TdmfDB.h"

#include "platform/Messages.h"
#include "platform/ShutdownSignals.h"
#include "platform/data/DatabaseBackup.h"
#include "platform/data/ScriptRunner.h"
#include "platform/data/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

const char* const kProgressTable = "db_ver_krok";

// Pages registered under the relation id the next new table will take, with no table of that id.
const QString kLeftoverPages =
    QStringLiteral("SELECT COUNT(*) FROM RDB$PAGES p WHERE p.RDB$RELATION_ID = (SELECT RDB$RELATION_ID FROM "
                   "RDB$DATABASE) AND NOT EXISTS (SELECT 1 FROM RDB$RELATIONS r WHERE r.RDB$RELATION_ID = "
                   "p.RDB$RELATION_ID)");

QString Digest(const QString& script) {
    return QString::fromLatin1(QCryptographicHash::hash(script.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

TdmfDbUpGrade::TdmfDbUpGrade(Connection& connection, Messages& messages, const UpgradeScripts& scripts)
    : connection_(connection), messages_(messages) {
    for (int from = 1; from <= 6; ++from) {
        UpgradeStep step;
        step.component = QStringLiteral("sqlprcsrV%1_V%2").arg(from).arg(from + 1);
        step.from = from;
        step.script = scripts.texts.value(from - 1);
        step.errorPrefix =
            QStringLiteral("Błąd aktualizacji bazy danych (%1 -> %2): ").arg(from).arg(from + 1);
        steps_ << step;
    }
}

bool TdmfDbUpGrade::PreCheck() {
    QSqlQuery q = connection_.run(QStringLiteral("SELECT COUNT(*) AS licznik\n"
                                                 "FROM lata\n"
                                                 "WHERE rok_nazwa = 2011 AND rok_id = 1002"));
    return q.next() && q.value(0).toInt() > 0;
}

bool TdmfDbUpGrade::Run(int currentVersion, int target) {
    rebuilt_ = false;
    // A version below 1 has no step.
    if (currentVersion < 1 || currentVersion >= target)
        return currentVersion >= 1 && currentVersion == target;
    if (!Backup(currentVersion))
        return false;
    if (EarlierRunCutOff() && !RebuildFromBackup())
        return false;
    for (int from = currentVersion; from < target && from <= 6; ++from)
        if (!RunStep(steps_[from - 1]))
            return false;
    return true;
}

QString UpgradeBackupName(const QString& folder, const QString& database, int version, const QDate& date) {
    const QString stem = QStringLiteral("%1-wersja-%2-%3")
                             .arg(QFileInfo(database).completeBaseName())
                             .arg(version)
                             .arg(date.toString(QStringLiteral("yyyy-MM-dd")));
    QString name = stem + QStringLiteral(".fbk");
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = stem + QStringLiteral("-%1.fbk").arg(n);
    return name;
}

QString RebuiltFromBackupText() {
    return QStringLiteral("Wcześniejsza aktualizacja została przerwana; przed jej wznowieniem baza danych "
                          "została odtworzona z tej kopii.");
}

bool TdmfDbUpGrade::Backup(int version) {
    backupFile_.clear();
    try {
        const ConnectionTarget target = CurrentTarget(connection_);
        // On a server the folder is the server's, as the path of the database is.
        const QString folder = !backupFolder.isEmpty() ? backupFolder : QFileInfo(target.database).path();
        const QString file =
            QDir(folder).filePath(UpgradeBackupName(folder, target.database, version, QDate::currentDate()));
        BackupDatabase(target, file);
        backupFile_ = file;
    } catch (const DataError& e) {
        messages_.error(
            QStringLiteral("Aktualizacja bazy danych nie została rozpoczęta; baza danych jest bez "
                           "zmian.\n") +
            e.message());
        return false;
    }
    if (afterBackup)
        afterBackup(backupFile_);
    return true;
}

bool TdmfDbUpGrade::EarlierRunCutOff() {
    // A server's engine ends a commit cut off by its client on its own; only an embedded engine killed
    // in the middle of one leaves the file as it was at that moment.
    if (!connection_.database().hostName().isEmpty())
        return false;
    // The file is replaced by the restore: with another connection of this process open on it, that
    // one would go on writing into the old file; the upgrade then goes on without the rebuild.
    if (connection_
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
            .toInt() > 0)
        return false;
    if (ProgressTableExists() &&
        connection_.selectValue(QStringLiteral("SELECT COUNT(*) FROM db_ver_krok")).toInt() > 0)
        return true;
    return connection_.selectValue(kLeftoverPages).toInt() > 0;
}

bool TdmfDbUpGrade::RebuildFromBackup() {
    // An engine killed while it committed new tables can leave an entry missing from the index of one
    // of its own tables (the record formats), which its repair does not mend and which may later hide
    // a format the rows need. The backup just written holds every row as it stands; restored, every
    // index, the engine's own included, is built anew.
    const ConnectionTarget target = CurrentTarget(connection_);
    connection_.close();
    QString failure;
    try {
        RestoreDatabase(backupFile_, target, true);
    } catch (const DataError& e) {
        failure = e.message();
    }
    try {
        connection_.open(target);
    } catch (const DataError& e) {
        failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + e.message();
    }
    if (!failure.isEmpty()) {
        messages_.error(
            QStringLiteral("Poprzednia aktualizacja bazy danych została przerwana, a odbudowa bazy danych z "
                           "kopii zapasowej „%1” nie powiodła się; aktualizacja nie została wznowiona.\n")
                .arg(backupFile_) +
            failure);
        return false;
    }
    rebuilt_ = true;
    if (afterRebuild)
        afterRebuild(backupFile_);
    return true;
}

bool TdmfDbUpGrade::RunStep(const UpgradeStep& step) {
    try {
        if (step.from == 6 && PreCheck()) {
            messages_.error(step.errorPrefix +
                            QStringLiteral("W tabeli lata istnieje rok 2011 o id równym 1002."));
            return false;
        }
        const QStringList statements = SplitSqlScript(step.script);
        const QString digest = Digest(step.script);
        ReleaseLeftoverRelationPages();
        EnsureProgressTable();
        const int done = StatementsDone(step.from, digest);
        // The step's row stands from before its first statement until its last one is committed, so that
        // a run cut off anywhere inside the step is known as such.
        if (done == 0)
            connection_.run(QStringLiteral("UPDATE OR INSERT INTO db_ver_krok (dvk_wersja, dvk_polecenia, "
                                           "dvk_skrot) VALUES (?, 0, ?) MATCHING (dvk_wersja)"),
                            {step.from, digest});

        ScriptRunner runner(connection_);
        runner.beforeStatement = [&](int index, const QString& statement) {
            // Ending on a signal: the step stops between statements and resumes there on the next run.
            if (ShutdownSignals::Requested())
                throw DataError(
                    QStringLiteral("Przerwano na żądanie zakończenia programu (sygnał %1). "
                                   "Aktualizacja będzie kontynuowana przy następnym uruchomieniu.")
                        .arg(ShutdownSignals::Signal()));
            if (beforeStatement)
                beforeStatement(step.from, index, statement);
        };
        runner.withinStatement = [&](int index) {
            if (index + 1 == statements.size())
                connection_.run(QStringLiteral("DELETE FROM db_ver_krok WHERE dvk_wersja = ?"), {step.from});
            else
                connection_.run(
                    QStringLiteral("UPDATE OR INSERT INTO db_ver_krok (dvk_wersja, dvk_polecenia, "
                                   "dvk_skrot) VALUES (?, ?, ?) MATCHING (dvk_wersja)"),
                    {step.from, index + 1, digest});
        };
        runner.run(statements, done);

        const int reached = ReadSchemaVersion(connection_);
        if (reached != step.from + 1) {
            messages_.error(
                step.errorPrefix +
                QStringLiteral("Skrypt aktualizacji nie ustawił wersji bazy danych %1 (zapisana wersja: %2).")
                    .arg(step.from + 1)
                    .arg(reached));
            return false;
        }
    } catch (const DataError& e) {
        messages_.error(step.errorPrefix + e.message());
        return false;
    }
    if (afterStep)
        afterStep(step);
    return true;
}

bool TdmfDbUpGrade::ProgressTableExists() {
    return connection_
               .selectValue(
                   QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                       .arg(QString::fromLatin1(kProgressTable).toUpper()))
               .toInt() > 0;
}

void TdmfDbUpGrade::EnsureProgressTable() {
    if (ProgressTableExists())
        return;
    // How far an interrupted step got: the number of its statements already committed.
    connection_.execute(QStringLiteral("CREATE TABLE db_ver_krok (dvk_wersja INTEGER NOT NULL, "
                                       "dvk_polecenia INTEGER NOT NULL, dvk_skrot VARCHAR(40), "
                                       "CONSTRAINT PK_db_ver_krok PRIMARY KEY (dvk_wersja))"));
}

void TdmfDbUpGrade::ReleaseLeftoverRelationPages() {
    // A table whose creation was cut off while the engine committed it (the program killed, the
    // machine stopped) leaves its pages registered under the next relation id: the engine records
    // pages in its own system transaction, which no rollback undoes. The next table created takes
    // that id and cannot create its primary key there ("cannot create index PK_…"). A table of our
    // own created and dropped takes the id and releases the pages with it.
    for (int attempt = 0; attempt < 10 && connection_.selectValue(kLeftoverPages).toInt() > 0; ++attempt) {
        connection_.execute(QStringLiteral("CREATE TABLE db_ver_odzysk (dvo_id INTEGER)"));
        connection_.execute(QStringLiteral("DROP TABLE db_ver_odzysk"));
    }
}

int TdmfDbUpGrade::StatementsDone(int from, const QString& digest) {
    QSqlQuery q = connection_.run(
        QStringLiteral("SELECT dvk_polecenia, dvk_skrot FROM db_ver_krok WHERE dvk_wersja = ?"), {from});
    if (!q.next())
        return 0;
    // A script that changed since the interrupted run starts again from its first statement.
    return q.value(1).toString() == digest ? q.value(0).toInt() : 0;
}
