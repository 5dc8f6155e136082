// Nothing is lost when the companion tool is killed outright (SIGKILL, no chance to clean up) in the
// middle of its work: after an upgrade step the database passes the engine's full validation and the
// next run resumes the upgrade to version 7 with the content of an uninterrupted one; after a
// statement import it passes validation and holds the whole statement or nothing of it.

#include "statementfile/StatementFileWriter.h"
#include "support/Processes.h"
#include "support/RowCounts.h"
#include "support/ScriptedMessages.h"
#include "support/StatementBuilder.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

// Whether validation may find the one error the engine leaves itself: a kill while it commits a new
// table can leave an entry missing from the index of one of its own tables (seen in about one kill in a
// hundred: "Index 1 is corrupt {missing entries for record …} in table RDB$FORMATS"). Right after the
// kill it is said, not failed on; the resumed upgrade restores the database from its backup, which
// builds that index anew, so after it there must be none.
enum class EngineLeftover { Said, Fails };

// The report of gfix -v: warnings may stand, errors may not. The data itself is checked row by row.
bool NoErrors(const QString& report, EngineLeftover leftover) {
    if (report.startsWith(QLatin1String("gfix failed")))
        return false;
    static const QRegularExpression count(QStringLiteral("Number of ([a-z ]+) errors\\s*:\\s*([0-9]+)"));
    for (auto m = count.globalMatch(report); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        if (found.captured(2).toInt() == 0)
            continue;
        if (leftover == EngineLeftover::Fails || found.captured(1) != QLatin1String("index page"))
            return false;
        qWarning("validation: %s (the engine's own leftover of a killed commit)",
                 qPrintable(found.captured(0)));
    }
    return true;
}

QString Gfix(const QString& database, QStringList args) {
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
               args << QStringLiteral("-user") << QStringLiteral("SYSDBA") << database);
    if (!gfix.waitForFinished(120000) || gfix.exitCode() != 0)
        return QStringLiteral("gfix failed: ") + QString::fromLocal8Bit(gfix.readAll());
    return QString::fromLocal8Bit(gfix.readAll()).trimmed();
}

// The killed transaction leaves record versions behind that validation counts as missing index
// entries until the engine's sweep has removed them, as it does after any crash; pages the killed
// process had allocated and not yet linked are warnings (orphans), not errors.
QString SweepAndValidate(const QString& database, EngineLeftover leftover = EngineLeftover::Fails) {
    const QString swept = Gfix(database, {QStringLiteral("-sweep")});
    if (!swept.isEmpty())
        return swept;
    const QString report = Gfix(database, {QStringLiteral("-v"), QStringLiteral("-full")});
    return NoErrors(report, leftover) ? QString() : report;
}

} // namespace

class TestHardKill : public QObject {
    Q_OBJECT
private slots:
    void killedUpgradeResumes_data();
    void killedUpgradeResumes();
    void killedImportLeavesAllOrNothing();
};

// Where a kill lands depends on the machine's speed: the delays spread the kills over the steps, so
// that some land while a step's new tables are being committed (the case that once left pages the
// resumed step could not create its index on).
void TestHardKill::killedUpgradeResumes_data() {
    QTest::addColumn<int>("delayMs"); // after the first step is reported
    for (const int delay : {0, 100, 200, 300, 400, 550, 700, 900})
        QTest::addRow("killed %d ms after the first step", delay) << delay;
}

void TestHardKill::killedUpgradeResumes() {
    QFETCH(int, delayMs);
    TestDatabase reference;
    reference.createAtVersion(7);
    const QMap<QString, int> expected = RowCounts(reference.connection());
    reference.disconnect();

    TestDatabase db;
    db.createBase();
    QProcess upgrade;
    QVERIFY(StartAdmin(upgrade, {QStringLiteral("upgrade"), db.path()}));
    QByteArray out;
    QVERIFY2(WaitForOutput(upgrade, "wersja 1 -> 2 wykonana", out), out.constData());
    QThread::msleep(static_cast<unsigned long>(delayMs));
    // On a fast machine the last kills may come after the upgrade has ended; it must then have ended well.
    if (upgrade.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(upgrade.processId()), SIGKILL);
    QVERIFY(upgrade.waitForFinished(5000));
    QVERIFY(upgrade.exitStatus() == QProcess::CrashExit || upgrade.exitCode() == 0);
    const QString report = SweepAndValidate(db.path(), EngineLeftover::Said);
    QVERIFY2(report.isEmpty(), qPrintable(report));

    const ProcessRun resumed = RunAdmin({QStringLiteral("upgrade"), db.path()});
    QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.err));
    const QString after = SweepAndValidate(db.path());
    QVERIFY2(after.isEmpty(), qPrintable(after));
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 7);
    QCOMPARE(RowCounts(db.connection()), expected);
}

// A statement of 1 000 fee rows is imported in one transaction that takes about a second; the tool is
// killed at several moments of it (when it lands is up to the machine, so each outcome is checked,
// not which one it is).
void TestHardKill::killedImportLeavesAllOrNothing() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("statement.json"));
    {
        ScopedScriptedMessages messages;
        TestDatabase source;
        source.createAtVersion(7);
        StatementBuilder builder(source.connection());
        const int zId = builder.statement();
        Connection::Transaction transaction(source.connection());
        builder.tableA(100, 1, 10);
        transaction.commit();
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ExportStatement(source.connection(), zId));
    }

    // An import that runs to its end: how long it takes, and what the whole statement adds.
    TestDatabase whole;
    whole.createAtVersion(7);
    const QMap<QString, int> none = RowCounts(whole.connection());
    whole.disconnect();
    QElapsedTimer timer;
    timer.start();
    const ProcessRun full =
        RunAdmin({QStringLiteral("statement"), QStringLiteral("import"), whole.path(), file});
    const qint64 duration = timer.elapsed();
    QVERIFY2(full.exitCode == 0, qPrintable(full.err));
    const QMap<QString, int> all = RowCounts(whole.connection());
    QVERIFY(all != none);

    for (const double share : {0.3, 0.6, 0.9}) {
        TestDatabase db;
        db.createAtVersion(7);
        db.disconnect();
        QProcess import;
        QVERIFY(StartAdmin(import, {QStringLiteral("statement"), QStringLiteral("import"), db.path(), file}));
        QThread::msleep(static_cast<unsigned long>(double(duration) * share));
        ::kill(static_cast<pid_t>(import.processId()), SIGKILL);
        QVERIFY(import.waitForFinished(5000));

        const QString report = SweepAndValidate(db.path());
        QVERIFY2(report.isEmpty(), qPrintable(report));
        const QMap<QString, int> counts = RowCounts(db.connection());
        QVERIFY2(
            counts == none || counts == all,
            qPrintable(
                QStringLiteral("killed at %1 of the import: a part of the statement stored").arg(share)));
    }
}

QTEST_GUILESS_MAIN(TestHardKill)
#include "tst_HardKill.moc"
