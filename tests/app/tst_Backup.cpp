// Backups with the engine's own backup: the companion tool's backup and restore (a restored backup
// opens at the same version with the same rows; an existing database is replaced only when asked, and
// a failed restore leaves it as it was), and the backup written before every upgrade (named with the
// version and the date; a failed one stops the upgrade before anything changes).

#include "app/TdmfDbUpGrade.h"
#include "support/Processes.h"
#include "support/RowCounts.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QtTest>

namespace {

// Runs the companion tool's "version" command and returns the number it prints, or -1 when the
// tool exits with a nonzero code, so a failed run never matches a real version such as 7.
int Version(const QString& path) {
    const ProcessRun run = RunAdmin({QStringLiteral("version"), path});
    return run.exitCode == 0 ? run.out.trimmed().toInt() : -1;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void restoredBackupHoldsTheSameRows();
    void restoreReplacesOnlyWhenAsked();
    void upgradeBacksUpFirst();
    void failedBackupStopsTheUpgrade();
};

// The backup and restore both run in separate processes of the companion tool, so each step is
// checked by its exit code, its printed line naming the file, and then the restored file's
// version, row counts and one chosen row.
void TestBackup::restoredBackupHoldsTheSameRows() {
    TestDatabase db;
    db.createAtVersion(7);
    // The inserted row has its own key, 990001, and a name with Polish letters, so the later
    // select checks both that the row survived and that its non-ASCII text comes back unchanged.
    db.connection().execute(
        QStringLiteral("INSERT INTO rzgw (rzgw_id, rzgw_nazwa, rzgw_wsp_roznicujacy, "
                       "rzgw_f_aktualny, rzgw_lp) VALUES (990001, 'Żółć w kopii', 1.25, 1, 990001)"));
    // Counts are taken after the insert, so the comparison after the restore covers the new row as
    // well.
    const QMap<QString, int> rows = RowCounts(db.connection());
    // The embedded engine gives the file to one program at a time, so this process lets go before
    // the tool opens it.
    db.disconnect();

    const QString backup = db.folder() + QStringLiteral("kopia.fbk");
    const ProcessRun saved = RunAdmin({QStringLiteral("backup"), db.path(), backup});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    QCOMPARE(saved.out.trimmed(), QStringLiteral("Zapisano kopię zapasową bazy danych: ") + backup);

    // Nothing is created at this path before the restore, so the restore succeeds without
    // --replace.
    TestDatabase restored;
    const ProcessRun run = RunAdmin({QStringLiteral("restore"), backup, restored.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), QStringLiteral("Odtworzono bazę danych: ") + restored.path());
    QCOMPARE(Version(restored.path()), 7);
    QCOMPARE(RowCounts(restored.connection()), rows);
    QCOMPARE(restored.connection()
                 .selectValue(QStringLiteral("SELECT rzgw_nazwa FROM rzgw WHERE rzgw_id = 990001"))
                 .toString(),
             QStringLiteral("Żółć w kopii"));
}

void TestBackup::restoreReplacesOnlyWhenAsked() {
    TestDatabase source;
    source.createAtVersion(2);
    source.disconnect();
    const QString backup = source.folder() + QStringLiteral("kopia.fbk");
    // The source is at version 2 and the existing database at version 3, so reading the version
    // afterwards tells which of the two is on disk.
    QCOMPARE(RunAdmin({QStringLiteral("backup"), source.path(), backup}).exitCode, 0);

    TestDatabase existing;
    existing.createAtVersion(3);
    existing.disconnect();
    const ProcessRun refused = RunAdmin({QStringLiteral("restore"), backup, existing.path()});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err.trimmed(),
             QStringLiteral("Baza danych „%1” już istnieje. Aby ją zastąpić odtwarzaną "
                            "kopią, użyj opcji --replace.")
                 .arg(existing.path()));
    // Still 3: the refused restore left the existing file as it was.
    QCOMPARE(Version(existing.path()), 3);

    // Not a backup: the restore fails and what was there stays.
    const QString garbage = existing.folder() + QStringLiteral("nie-kopia.fbk");
    // 4096 bytes of 'x' are not a backup, so this restore fails even though --replace is given.
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const ProcessRun failed =
        RunAdmin({QStringLiteral("restore"), garbage, existing.path(), QStringLiteral("--replace")});
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.startsWith(QStringLiteral("Nie udało się odtworzyć bazy danych „%1” z kopii „%2”.\n"
                                                  "Szczegóły błędu:\n")
                                       .arg(existing.path(), garbage)),
             qPrintable(failed.err));
    QCOMPARE(Version(existing.path()), 3);
    // No file with the .odtwarzanie suffix may be left next to the database after the failed
    // attempt.
    QVERIFY(!QFile::exists(existing.path() + QStringLiteral(".odtwarzanie")));

    const ProcessRun replaced =
        RunAdmin({QStringLiteral("restore"), backup, existing.path(), QStringLiteral("--replace")});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    // With a real backup and --replace, the version drops from 3 to the source's 2.
    QCOMPARE(Version(existing.path()), 2);
}

void TestBackup::upgradeBacksUpFirst() {
    TestDatabase db;
    db.createAtVersion(6);
    const QMap<QString, int> before = RowCounts(db.connection());
    ScriptedMessages messages;
    QString reported;
    {
        // The inner scope ends the upgrade object before the backup is restored by another
        // process.
        TdmfDbUpGrade upgrade(db.connection(), messages);
        // The callback records the name the upgrade reports once the backup is written, and it
        // must match backupFile().
        upgrade.afterBackup = [&reported](const QString& file) { reported = file; };
        QVERIFY2(upgrade.Run(6), qPrintable(messages.log().join('\n')));
        QCOMPARE(upgrade.backupFile(), reported);
    }
    const QString expected =
        db.folder() + QStringLiteral("test-wersja-6-%1.fbk").arg(QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(reported, expected);
    // A successful upgrade from 6 shows no message box through this object.
    QVERIFY(messages.shown.isEmpty());
    // A second upgrade on the same day does not overwrite the first backup.
    QCOMPARE(UpgradeBackupName(db.folder(), db.path(), 6, QDate::currentDate()),
             QStringLiteral("test-wersja-6-%1-2.fbk").arg(QDate::currentDate().toString("yyyy-MM-dd")));

    TestDatabase restored;
    // The restored copy is at version 6 with the counts taken before the upgrade, so the backup
    // was written before any step changed the database.
    QCOMPARE(RunAdmin({QStringLiteral("restore"), expected, restored.path()}).exitCode, 0);
    QCOMPARE(Version(restored.path()), 6);
    QCOMPARE(RowCounts(restored.connection()), before);
}

void TestBackup::failedBackupStopsTheUpgrade() {
    TestDatabase db;
    db.createAtVersion(5);
    const QMap<QString, int> before = RowCounts(db.connection());
    // The engine's table catalogue is counted too, so a table created by a step would be caught
    // even if row counts stayed the same.
    const int relations = db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
    ScriptedMessages messages;
    TdmfDbUpGrade upgrade(db.connection(), messages);
    // The backup target is a folder that does not exist, so the backup fails.
    upgrade.backupFolder = db.folder() + QStringLiteral("nie-ma-takiego-folderu");
    QVERIFY(!upgrade.Run(5));
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    // Only the start is compared: the message goes on with the file name inside that folder and
    // the engine's text.
    QVERIFY2(text.startsWith(
                 QStringLiteral("Aktualizacja bazy danych nie została rozpoczęta; baza danych jest bez "
                                "zmian.\nNie udało się wykonać kopii zapasowej bazy danych „%1” do pliku „%2")
                     .arg(db.path(), upgrade.backupFolder)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\nSzczegóły błędu:\n")));
    // No backup file name is kept when the backup failed.
    QVERIFY(upgrade.backupFile().isEmpty());
    // The version, the catalogue count and the row counts all match what they were before, so no
    // step ran.
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 5);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")), relations);
    QCOMPARE(RowCounts(db.connection()), before);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_Backup.moc"
