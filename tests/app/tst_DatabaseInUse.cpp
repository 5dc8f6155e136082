// The embedded engine gives a database file to one program at a time. A second program on the same
// file says so in Polish, with the file's path, and ends; the engine's text stays under
// "Szczegóły błędu:". Here the engine's own console holds the file while the program, the companion
// tool and the backup try it.

#include "app/Startup.h"
#include "support/Processes.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

QString InUse(const QString& path) {
    return QStringLiteral(
               "Baza danych „%1” jest używana przez inny uruchomiony program (drugą kopię programu "
               "Ostoja albo ostoja-admin). Zamknij tamten program i spróbuj ponownie.\n")
        .arg(path);
}

const QString kEngine =
    QStringLiteral("Database already opened with engine instance, incompatible with current");

} // namespace

class TestDatabaseInUse : public QObject {
    Q_OBJECT
private slots:
    void secondProgramOnTheSameFile();
};

void TestDatabaseInUse::secondProgramOnTheSameFile() {
    TestDatabase db;
    db.createAtVersion(7);
    db.disconnect();
    QFile ini(db.folder() + QStringLiteral("ostoja.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[database]\nembedded=YES\ndatabase=%1\nuser=SYSDBA\n").arg(db.path()).toUtf8());
    ini.close();
    StartupPaths paths;
    paths.programFolder = db.folder();
    paths.configFile = ini.fileName();

    // Another process holds the file: the engine's console, connected and waiting for input.
    QProcess holder;
    holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), db.path()});
    QVERIFY(holder.waitForStarted());
    holder.write("SELECT 'trzyma' FROM RDB$DATABASE;\n");
    QByteArray said;
    while (!said.contains("trzyma") && holder.waitForReadyRead(10000))
        said += holder.readAllStandardOutput();
    QVERIFY2(said.contains("trzyma"), holder.readAllStandardError().constData());

    {
        ScriptedMessages messages;
        QVERIFY(!CreateDatabaseModule(paths, messages));
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.first().text;
        const QString expected =
            InUse(db.path()) + QStringLiteral("Aplikacja zostanie zamknięta.\nSzczegóły błędu:\n");
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        QVERIFY2(text.contains(kEngine), qPrintable(text));
    }
    for (const QStringList& args : {QStringList{"version", db.path()}, QStringList{"upgrade", db.path()},
                                    QStringList{"backup", db.path(), db.folder() + "kopia.fbk"}}) {
        const ProcessRun run = RunAdmin(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(InUse(db.path()) + QStringLiteral("Szczegóły błędu:\n")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(kEngine), qPrintable(run.err));
    }

    // Once the other program has ended, the file opens.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    ScriptedMessages messages;
    QVERIFY2(CreateDatabaseModule(paths, messages), qPrintable(messages.log().join('\n')));
    QVERIFY(messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestDatabaseInUse)
#include "tst_DatabaseInUse.moc"
