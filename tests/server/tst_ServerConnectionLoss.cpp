// A server that stops while the program works: the next statement fails at once with a Polish
// message naming the server, an edit that was pending is not saved, later statements fail the same way
// without waiting on the network, and the program's handler tells it once and leaves the event loops.
// The test starts a server of its own (the shared one of the other server tests must keep running).

#include "app/ConnectionLoss.h"
#include "entities/TdmfPodmioty.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestServerConnectionLoss : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverStoppedWhileEditing();

private:
    // Runs the server script; its exit code.
    int server(const QString& command) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(OSTOJA_SERVER_SCRIPT), command, state_.path()});
        p.waitForFinished(120000);
        output_ = QString::fromUtf8(p.readAll()).trimmed();
        return p.exitCode();
    }

    QTemporaryDir state_;
    QString output_;
    QString host_;
    int port_ = 0;
};

void TestServerConnectionLoss::initTestCase() {
    const int code = server(QStringLiteral("start"));
    if (code == 77)
        QSKIP(qPrintable(output_));
    QVERIFY2(code == 0, qPrintable(output_));
    const QSettings env(state_.filePath(QStringLiteral("server.env")), QSettings::IniFormat);
    host_ = env.value(QStringLiteral("FB_HOST")).toString();
    port_ = env.value(QStringLiteral("FB_PORT")).toInt();
    qputenv("OSTOJA_TEST_SERVER", QStringLiteral("%1/%2").arg(host_).arg(port_).toUtf8());
    qputenv("OSTOJA_TEST_SERVER_PASSWORD", env.value(QStringLiteral("FB_PASSWORD")).toByteArray());
}

void TestServerConnectionLoss::cleanupTestCase() {
    server(QStringLiteral("stop"));
}

void TestServerConnectionLoss::serverStoppedWhileEditing() {
    TestDatabase db;
    db.createAtVersion(7);
    ScopedScriptedMessages messages;
    Connection& cn = db.connection();
    int told = 0;
    EndProgramWhenConnectionLost(cn, messages);
    const auto programHandler = cn.onConnectionLost;
    cn.onConnectionLost = [&](const DataError& e) {
        ++told;
        programHandler(e);
    };

    TdmfPodmioty entities(cn);
    Query& list = *entities.qryPodmioty();
    list.open();
    list.append();
    list.fieldByName(QStringLiteral("pdm_nazwa")).setValue(QStringLiteral("Huta Łabędy S.A."));
    list.fieldByName(QStringLiteral("pdm_adres")).setValue(QStringLiteral("ul. Hutnicza 1"));
    list.fieldByName(QStringLiteral("pdm_gm_id"))
        .setValue(cn.selectValue(QStringLiteral("SELECT MIN(gm_id) FROM gminy")));

    QCOMPARE(server(QStringLiteral("stop")), 0);

    const QString expected =
        QStringLiteral("Utracono połączenie z serwerem bazy danych %1 (port %2, baza %3).\n"
                       "Zmiany, które nie zostały jeszcze zapisane, nie zostały zapisane. "
                       "Program zostanie zamknięty.\nSzczegóły błędu:\n")
            .arg(host_)
            .arg(port_)
            .arg(db.path());
    try {
        list.post();
        QFAIL("a save went through without a server");
    } catch (const DataError& e) {
        QCOMPARE(e.sqlCode(), SqlCode::ConnectionLost);
        QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
    }
    QCOMPARE(list.state(), DataSetState::Insert);
    QVERIFY(cn.isLost());
    // Later statements fail at once with the same message; the handler was called once.
    QVERIFY_THROWS_EXCEPTION(DataError, cn.selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    QVERIFY_THROWS_EXCEPTION(DataError, list.refresh());
    QCOMPARE(told, 1);

    // The program's handler: one error box from the event loop, then every event loop ends.
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(0); });
    QCOMPARE(loop.exec(), 1);
    QCOMPARE(messages.log().size(), 1);
    QVERIFY2(messages.log().first().startsWith(
                 QStringLiteral("error|Utracono połączenie z serwerem bazy danych|") + expected),
             qPrintable(messages.log().first()));

    list.cancel();
    list.close();
    db.disconnect(); // closing a lost connection must not hang either
}

QTEST_GUILESS_MAIN(TestServerConnectionLoss)
#include "tst_ServerConnectionLoss.moc"
