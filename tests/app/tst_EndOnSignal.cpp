// SIGTERM, SIGINT and SIGHUP end the program as closing its main window does, without questions and
// within 5 s: a pending edit in an open window is saved, one that cannot be saved is abandoned. The
// companion tool stops an upgrade between statements, and the next run resumes it.

#include "app/TdmfDbUpGrade.h"
#include "support/Processes.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <csignal>

class TestEndOnSignal : public QObject {
    Q_OBJECT
private slots:
    void programEndsWithinFiveSeconds_data();
    void programEndsWithinFiveSeconds();
    void upgradeStopsAndResumes();
};

void TestEndOnSignal::programEndsWithinFiveSeconds_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("saved");
    const QString complete =
        QStringLiteral("TRzgw|rzgw_nazwa=Zapisane przy sygnale|rzgw_wsp_roznicujacy=1,25");
    // Without the required coefficient the row cannot be saved: abandoned, and the program ends all the same.
    const QString refused = QStringLiteral("TRzgw|rzgw_nazwa=Zapisane przy sygnale");
    QTest::newRow("SIGTERM, edit saved") << int(SIGTERM) << complete << 1;
    QTest::newRow("SIGINT, edit saved") << int(SIGINT) << complete << 1;
    QTest::newRow("SIGHUP, edit saved") << int(SIGHUP) << complete << 1;
    QTest::newRow("SIGTERM, edit refused") << int(SIGTERM) << refused << 0;
}

void TestEndOnSignal::programEndsWithinFiveSeconds() {
    QFETCH(int, signal);
    QFETCH(QString, edit);
    QFETCH(int, saved);

    TestDatabase db;
    db.createAtVersion(7);
    db.disconnect();
    const QString program = ProgramNextTo(db.folder(), db.path());
    QVERIFY(!program.isEmpty());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OSTOJA_TEST_PENDING_EDIT"), edit);
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--no-splash-pause")});
    QVERIFY(p.waitForStarted());
    QByteArray out;
    QVERIFY2(WaitForOutput(p, "pending edit: TRzgw", out, 60000), p.readAllStandardError().constData());

    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(p.processId()), signal);
    const bool ended = p.waitForFinished(5000);
    const qint64 took = ending.elapsed();
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "still running 5 s after the signal");
    qInfo("ended %lld ms after the signal", took);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM rzgw WHERE rzgw_nazwa = 'Zapisane przy sygnale' "
                                      "AND rzgw_wsp_roznicujacy = 1.25")),
             saved);
}

void TestEndOnSignal::upgradeStopsAndResumes() {
    TestDatabase db;
    db.createBase();
    QProcess p;
    QVERIFY(StartAdmin(p, {QStringLiteral("upgrade"), db.path()}));
    // Once the first step is done the second is running.
    QByteArray out;
    WaitForOutput(p, "wersja 1 -> 2 wykonana", out);
    QVERIFY2(out.startsWith(QStringLiteral("Kopia zapasowa bazy danych w wersji 1: %1test-wersja-1-")
                                .arg(db.folder())
                                .toUtf8()),
             out.constData());
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(5000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() == 0)
        QSKIP("the upgrade ended before the signal came");
    QCOMPARE(p.exitCode(), 128 + SIGTERM);
    QVERIFY2(
        err.contains(QStringLiteral("Przerwano na żądanie zakończenia programu (sygnał 15). Aktualizacja "
                                    "będzie kontynuowana przy następnym uruchomieniu.")),
        qPrintable(err));

    // The step stopped in its middle: the next run goes on from there, on the database restored from
    // the backup it writes first.
    const int reached = db.scalar(QStringLiteral("SELECT metadata FROM db_ver"));
    db.disconnect();
    const QString backup =
        db.folder() + UpgradeBackupName(db.folder(), db.path(), reached, QDate::currentDate());
    const ProcessRun resumed = RunAdmin({QStringLiteral("upgrade"), db.path()});
    QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.err));
    QVERIFY2(resumed.out.contains(
                 QStringLiteral("Kopia zapasowa bazy danych w wersji %1: %2\n").arg(reached).arg(backup) +
                 RebuiltFromBackupText()),
             qPrintable(resumed.out));
    QCOMPARE(db.scalar(QStringLiteral("SELECT metadata FROM db_ver")), 7);
}

QTEST_GUILESS_MAIN(TestEndOnSignal)
#include "tst_EndOnSignal.moc"
