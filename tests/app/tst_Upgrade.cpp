// Start-up against the database: configuration file, connection, the version check and the stepwise
// upgrade, with small fixture scripts in place of the real ones.

#include "app/Startup.h"
#include "app/TdmfDbUpGrade.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A version-1 fixture: db_ver and the years table that the 6 -> 7 pre-check reads.
const char* const kBase = R"(
CREATE TABLE db_ver (metadata INTEGER, metadata_d INTEGER);
INSERT INTO db_ver VALUES (1, 1);
CREATE TABLE lata (rok_id INTEGER NOT NULL PRIMARY KEY, rok_nazwa INTEGER NOT NULL);
INSERT INTO lata VALUES (1001, 2011);
CREATE TABLE kroki (k_wersja INTEGER NOT NULL);
)";

// Each step creates a table, records itself and sets the version: three statements that would fail
// if run twice.
UpgradeScripts FixtureScripts() {
    // The text at index i is the step from version i+1 to i+2, so texts[0] is step 1 -> 2 and
    // texts[5] is step 6 -> 7. For from = 1 the text creates t2, stores 1 in t2 and in kroki, and
    // sets the version to 2.
    UpgradeScripts scripts;
    for (int from = 1; from <= 6; ++from)
        scripts.texts << QStringLiteral("-- step %1\n"
                                        "CREATE TABLE t%2 (x INTEGER NOT NULL PRIMARY KEY);\n"
                                        "INSERT INTO t%2 VALUES (%1);\n"
                                        "INSERT INTO kroki VALUES (%1);\n"
                                        "UPDATE db_ver SET metadata = %2, metadata_d = %2;\n")
                             .arg(from)
                             .arg(from + 1);
    return scripts;
}

// These constants use the "type|title|text" form that ScriptedMessages.log() gives for each shown
// message, and %1 in the question is the database's current version.
const QString kQuestion =
    QStringLiteral("question|Decyzja|Ta wersja aplikacji wymaga bazy danych w wersji 7. "
                   "Aktualna wersja bazy danych to %1. Czy zaktualizować bazę danych?");
const QString kWrongVersion = QStringLiteral(
    "warning|Ostrzeżenie|Aplikacja zostanie zamknięta ze względu na nieodpowiednią wersję bazy danych.");
const QString kClosingAfterFailure =
    QStringLiteral("warning|Ostrzeżenie|Aplikacja zostanie zamknięta po błędzie aktulizacji bazy danych.");
const QString kUpgraded = QStringLiteral(
    "information|Komunikat|Baza danych została zaktualizowana poprawnie. Aktualna wersja to 7.");

// The upgrade's success message names the backup written before its first step.
QStringList WithBackupNamed(QStringList messages, const QString& backup) {
    // Only the success entry gets the backup line. Declined, refused and failed runs therefore
    // compare exactly as listed.
    for (QString& m : messages)
        if (m == kUpgraded)
            m += QStringLiteral("\n\nKopia zapasowa bazy danych sprzed aktualizacji: ") + backup;
    return messages;
}

// The name is computed before the upgrade runs. Once the backup is written, the same call returns
// the next free name with a "-2" suffix.
QString NextBackup(TestDatabase& db, int version) {
    return db.folder() + UpgradeBackupName(db.folder(), db.path(), version, QDate::currentDate());
}

// QVERIFY returns only from this helper on failure, so the test goes on and fails later. The file
// is closed by QFile's destructor before the caller reads it.
void WriteIni(const QString& path, const QString& database) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[database]\nembedded=YES\ndatabase=%1\nuser=SYSDBA\n").arg(database).toUtf8());
}

// The steps are returned as strings in ascending order to match the stepsRun column. The list is
// empty when no step wrote to kroki.
QStringList StepsRun(TestDatabase& db) {
    QStringList steps;
    QSqlQuery q = db.connection().run(QStringLiteral("SELECT k_wersja FROM kroki ORDER BY k_wersja"));
    while (q.next())
        steps << q.value(0).toString();
    return steps;
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    void versionCheck_data();
    void versionCheck();
    void versionZeroCannotBeUpgraded();
    void preCheckRefusesYear2011Under1002();
    void failedStepCanRunAgain_data();
    void failedStepCanRunAgain();
    void cutOffRunWithAnotherConnectionIsNotRebuilt();
    void scriptThatDoesNotSetTheVersionFails();
    void missingConfigurationFile();
    void badDatabasePath();
    void startsOnAValidDatabase();
};

void TestUpgrade::versionCheck_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stepsRun");

    QTest::newRow("7: nothing shown") << 7 << true << true << QStringList{} << QStringList{};
    // Version 8 is above the 7 this application needs, so no upgrade is offered and the answer is
    // never asked for.
    QTest::newRow("8: ends without a question")
        << 8 << true << false << QStringList{kWrongVersion} << QStringList{};
    QTest::newRow("3, declined") << 3 << false << false << QStringList{kQuestion.arg(3), kWrongVersion}
                                 << QStringList{};
    // From version 3 only steps 3 to 6 run, and the backup is named with version 3.
    QTest::newRow("3, accepted: steps 3 to 6 in order")
        << 3 << true << true << QStringList{kQuestion.arg(3), kUpgraded} << QStringList{"3", "4", "5", "6"};
    QTest::newRow("1, accepted: all six steps")
        << 1 << true << true << QStringList{kQuestion.arg(1), kUpgraded}
        << QStringList{"1", "2", "3", "4", "5", "6"};
}

void TestUpgrade::versionCheck() {
    QFETCH(int, version);
    QFETCH(bool, answer);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stepsRun);

    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    // Bring the fixture to the wanted version by running the earlier fixture steps.
    const UpgradeScripts scripts = FixtureScripts();
    ScriptedMessages quiet;
    // For versions 2 to 7, the fixture steps from 1 up to that version run first. Version 8 is
    // outside this range and is only set by the update below.
    if (version > 1 && version <= 7)
        QVERIFY(TdmfDbUpGrade(db.connection(), quiet, scripts).Run(1, version));
    // The version is written again so the row for 8 gets 8. kroki is then emptied, so StepsRun
    // counts only the steps that the check itself runs.
    db.connection().execute(QStringLiteral("UPDATE db_ver SET metadata = %1").arg(version));
    db.connection().execute(QStringLiteral("DELETE FROM kroki"));

    TdmfDB module;
    // The module opens its own connection to the same file before the test's connection lets go.
    module.cnMain.open(db.target());
    db.disconnect();
    ScriptedMessages shown;
    // The single scripted answer replies to the one upgrade question.
    shown.answers = {answer};
    const QString backup = NextBackup(db, version);
    QCOMPARE(CheckSchemaVersion(module, shown, &scripts), goesOn);
    QCOMPARE(shown.log(), WithBackupNamed(messages, backup));
    // A backup exists exactly when steps ran. The rows for 7, for 8 and the declined one write
    // none.
    QCOMPARE(QFile::exists(backup), !stepsRun.isEmpty());
    // The module's connection is closed before StepsRun reads through the test's own connection.
    module.cnMain.close();
    QCOMPARE(StepsRun(db), stepsRun);
}

void TestUpgrade::versionZeroCannotBeUpgraded() {
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    // With no row left in db_ver the version is read as 0. The log then goes from the question to
    // the warning for a failed upgrade, not the wrong-version one, and the fixture's steps begin
    // at 1.
    db.connection().execute(QStringLiteral("DELETE FROM db_ver"));
    TdmfDB module;
    module.cnMain.open(db.target());
    db.disconnect();
    ScriptedMessages shown;
    const UpgradeScripts scripts = FixtureScripts();
    QVERIFY(!CheckSchemaVersion(module, shown, &scripts));
    QCOMPARE(shown.log(), (QStringList{kQuestion.arg(0), kClosingAfterFailure}));
}

void TestUpgrade::preCheckRefusesYear2011Under1002() {
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    ScriptedMessages shown;
    TdmfDbUpGrade upgrade(db.connection(), shown, FixtureScripts());
    QVERIFY(upgrade.Run(1, 6));
    // Giving the year 2011 the id 1002 is the case the 6 -> 7 step refuses.
    db.connection().execute(QStringLiteral("UPDATE lata SET rok_id = 1002 WHERE rok_nazwa = 2011"));
    QVERIFY(upgrade.PreCheck());
    // The refusal leaves the version at 6 and writes no kroki row for step 6, so the step's script
    // did not run.
    QVERIFY(!upgrade.Run(6));
    QCOMPARE(shown.log(), QStringList{"error|Błąd|Błąd aktualizacji bazy danych (6 -> 7): "
                                      "W tabeli lata istnieje rok 2011 o id równym 1002."});
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM kroki WHERE k_wersja = 6")), 0);
}

void TestUpgrade::failedStepCanRunAgain_data() {
    QTest::addColumn<int>("failingStep");
    // The rows are named "1 -> 2" through "6 -> 7", one for each fixture step.
    for (int from = 1; from <= 6; ++from)
        QTest::newRow(qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(from + 1))) << from;
}

void TestUpgrade::failedStepCanRunAgain() {
    QFETCH(int, failingStep);
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    const UpgradeScripts scripts = FixtureScripts();
    {
        // The step breaks down in its middle: at its third statement, after its table was created.
        ScriptedMessages shown;
        TdmfDbUpGrade upgrade(db.connection(), shown, scripts);
        // The hook gets the step's starting version and the statement index. Throwing DataError
        // makes the step fail with the exception's text in the error message.
        upgrade.beforeStatement = [failingStep](int from, int index, const QString&) {
            if (from == failingStep && index == 2)
                throw DataError(QStringLiteral("przerwano"));
        };
        QVERIFY(!upgrade.Run(1));
        QCOMPARE(shown.log(),
                 QStringList{QStringLiteral("error|Błąd|Błąd aktualizacji bazy danych (%1 -> %2): przerwano")
                                 .arg(failingStep)
                                 .arg(failingStep + 1)});
    }
    // The version update is the step's last statement and is never reached, so the version stays
    // at the failing step's starting version.
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), failingStep);

    // The next start asks again with the version reached and goes on to 7, on the database restored
    // from the backup it writes first (an embedded engine stopped inside a step may have left its own
    // tables' indexes short of an entry; a restore builds them anew).
    TdmfDB module;
    module.cnMain.open(db.target());
    db.disconnect();
    ScriptedMessages shown;
    const QString backup = NextBackup(db, failingStep);
    QVERIFY(CheckSchemaVersion(module, shown, &scripts));
    QStringList expected = WithBackupNamed({kQuestion.arg(failingStep), kUpgraded}, backup);
    // The rebuild notice follows the backup line on a new line of the same success message.
    expected.last() += QStringLiteral("\n") + RebuiltFromBackupText();
    QCOMPARE(shown.log(), expected);
    // The module's connection is open again after the rebuild replaced the file.
    QVERIFY(module.cnMain.isOpen());
    module.cnMain.close();
    // Each step appears once, the failing one included, because the run went on from the restored
    // database.
    QCOMPARE(StepsRun(db), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // The db_ver_krok table is empty once the upgrade has reached 7.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM db_ver_krok")), 0);
}

// The rebuild replaces the database file: with a second connection of the same process open, the engine
// would go on in the old file, and the work would be lost with it. With one open the upgrade goes on
// without the rebuild, into the file that stays.
void TestUpgrade::cutOffRunWithAnotherConnectionIsNotRebuilt() {
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    const UpgradeScripts scripts = FixtureScripts();
    ScriptedMessages shown;
    {
        TdmfDbUpGrade upgrade(db.connection(), shown, scripts);
        upgrade.beforeStatement = [](int from, int index, const QString&) {
            if (from == 2 && index == 2)
                throw DataError(QStringLiteral("przerwano"));
        };
        QVERIFY(!upgrade.Run(1));
    }
    // This named second connection of the same process stays open through the resumed run.
    Connection other(QStringLiteral("drugie-polaczenie"));
    other.open(db.target());
    // Clearing the messages keeps only the resumed run's messages in the log used by QVERIFY2.
    shown.shown.clear();
    TdmfDbUpGrade resumed(db.connection(), shown, scripts);
    QVERIFY2(resumed.Run(2), qPrintable(shown.log().join('\n')));
    QVERIFY(!resumed.rebuilt());
    // The second connection already reads 7, so the work went into the file it holds.
    QCOMPARE(other.selectValue(QStringLiteral("SELECT metadata FROM db_ver")).toInt(), 7);
    // What is on disk once every connection has let go of it.
    other.close();
    db.disconnect();
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 7);
    QCOMPARE(StepsRun(db), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

void TestUpgrade::scriptThatDoesNotSetTheVersionFails() {
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    UpgradeScripts scripts = FixtureScripts();
    // An empty text for step 1 -> 2 leaves the version unset. The run fails with that step's
    // error, and the version stays 1.
    scripts.texts[0] = QString(); // not compiled in
    ScriptedMessages shown;
    QVERIFY(!TdmfDbUpGrade(db.connection(), shown, scripts).Run(1));
    QCOMPARE(shown.shown.size(), 1);
    QVERIFY(shown.shown.first().text.startsWith(QStringLiteral("Błąd aktualizacji bazy danych (1 -> 2): ")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 1);
}

void TestUpgrade::missingConfigurationFile() {
    QTemporaryDir dir;
    // The configuration path is the executable's path with ".ini" added, here ostoja.ini in the
    // temporary folder.
    const StartupPaths paths = StartupPaths::ForExecutable(dir.path() + QStringLiteral("/ostoja"));
    QCOMPARE(paths.configFile, dir.path() + QStringLiteral("/ostoja.ini"));
    ScriptedMessages shown;
    QVERIFY(!CreateDatabaseModule(paths, shown));
    QCOMPARE(shown.log(),
             QStringList{"error|Błąd|Nie odnaleziono pliku konfiguracyjnego aplikacji: " + paths.configFile});
}

void TestUpgrade::badDatabasePath() {
    QTemporaryDir dir;
    const StartupPaths paths = StartupPaths::ForExecutable(dir.path() + QStringLiteral("/ostoja"));
    // The ${APP_DIR} placeholder points into the folder, but no database exists there, so the
    // connection fails. The engine's text names the file.
    WriteIni(paths.configFile, QStringLiteral("${APP_DIR}nie-ma.fdb"));
    ScriptedMessages shown;
    QVERIFY(!CreateDatabaseModule(paths, shown));
    QCOMPARE(shown.shown.size(), 1);
    const QString text = shown.shown.first().text;
    QVERIFY2(
        text.startsWith(QStringLiteral("Połączenie do bazy danych nie powiodło się. \nAplikacja zostanie "
                                       "zamknięta. \nSzczegóły błędu: \n")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("nie-ma.fdb")), qPrintable(text));
}

void TestUpgrade::startsOnAValidDatabase() {
    TestDatabase db;
    db.create(QString::fromUtf8(kBase));
    db.connection().execute(QStringLiteral("UPDATE db_ver SET metadata = 7"));
    db.disconnect();
    const StartupPaths paths = StartupPaths::ForExecutable(db.folder() + QStringLiteral("prog"));
    // The placeholder is written in lower case with spaces around the value, and the program still
    // finds test.fdb in the program folder.
    WriteIni(paths.configFile, QStringLiteral(" ${app_dir}test.fdb "));
    ScriptedMessages shown;
    auto module = CreateDatabaseModule(paths, shown);
    QVERIFY(module);
    QVERIFY(shown.shown.isEmpty());
    QCOMPARE(module->ReadSchemaVersion(), 7);
    // While the module is alive, MainConnection() returns its main connection. After the reset it
    // throws DataError.
    QCOMPARE(&MainConnection(), &module->cnMain);
    module.reset();
    QVERIFY_THROWS_EXCEPTION(DataError, MainConnection());
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_Upgrade.moc"
