// ostoja-admin statement copy and statement check on the database of a statement with every fee table
// filled: what they print and the exit codes a script relies on, also on a database not yet upgraded.

#include "statementtools/StatementFixture.h"
#include "support/Processes.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

class TestStatementToolCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f_.tearDown(); }

    void checkOfTheCleanStatement();
    void copyThenCheckTheCopy();
    void badArguments_data();
    void badArguments();

private:
    StatementFixture f_;
    QString zId_;
    TestDatabase old_; // a database one version behind
};

void TestStatementToolCommands::initTestCase() {
    f_.setUp();
    zId_ = QString::number(f_.zId);
    f_.disconnect();
    old_.createAtVersion(6);
}

void TestStatementToolCommands::checkOfTheCleanStatement() {
    const ProcessRun r = RunAdmin({QStringLiteral("statement"), QStringLiteral("check"), f_.path(), zId_});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("Zestawienie %1: nie znaleziono uwag.\n").arg(zId_));
    QCOMPARE(r.exitCode, 0);
}

void TestStatementToolCommands::copyThenCheckTheCopy() {
    const ProcessRun copy = RunAdmin({QStringLiteral("statement"), QStringLiteral("copy"), f_.path(), zId_,
                                      QStringLiteral("--rate-year"), QStringLiteral("2012")});
    QCOMPARE(copy.err, QString());
    QCOMPARE(copy.exitCode, 0);
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("^Utworzono: Zestawienie za I półrocze 2012 \\(Nr sys\\. (\\d+)\\), stawki "
                           "roku 2012\\n$"))
            .match(copy.out);
    QVERIFY2(m.hasMatch(), qPrintable(copy.out));

    // Nothing is measured in the copy yet, and it has no summary: the check says so and fails.
    const ProcessRun check =
        RunAdmin({QStringLiteral("statement"), QStringLiteral("check"), f_.path(), m.captured(1)});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.startsWith(QStringLiteral("Ostrzeżenia (")), qPrintable(check.out));
    QVERIFY(check.out.contains(
        QStringLiteral("  Tabela A, instalacja „Kotłownia”, źródło „E1”, substancja poz. 1 ")));
    QVERIFY(check.out.contains(
        QStringLiteral("Wielkość emisji wynosi 0. Wpisz wielkość emisji albo usuń substancję.")));

    // A second copy to the same half-year is refused.
    const ProcessRun again = RunAdmin({QStringLiteral("statement"), QStringLiteral("copy"), f_.path(), zId_});
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.err,
             QStringLiteral("Podmiot ma już zestawienie za I półrocze 2012 (Nr sys. %1); nie utworzono "
                            "drugiego.\n")
                 .arg(m.captured(1)));
}

// In the rows, an empty database path is the statement's database and "old" the database one version
// behind.
void TestStatementToolCommands::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("no key") << QStringList{QStringLiteral("statement"), QStringLiteral("check"),
                                           QStringLiteral("db")}
                            << 2
                            << QStringLiteral("Podaj ścieżkę bazy danych i numer systemowy zestawienia.\n");
    QTest::newRow("unknown statement")
        << QStringList{QStringLiteral("statement"), QStringLiteral("check"), QString(),
                       QStringLiteral("99999")}
        << 2 << QStringLiteral("Nie ma zestawienia o numerze systemowym 99999.\n");
    QTest::newRow("rate year without rates")
        << QStringList{QStringLiteral("statement"), QStringLiteral("copy"),        QString(),
                       QStringLiteral("1"),         QStringLiteral("--rate-year"), QStringLiteral("1999")}
        << 1 << QStringLiteral("Rok 1999 nie ma stawek opłat.\n");
    QTest::newRow("rate year not a number")
        << QStringList{QStringLiteral("statement"), QStringLiteral("copy"),        QString(),
                       QStringLiteral("1"),         QStringLiteral("--rate-year"), QStringLiteral("x")}
        << 2 << QStringLiteral("Rok stawek opłat musi być liczbą: x\n");
    // As list, export and import: the engine's error on a missing table is no answer to a user.
    const QString upgrade =
        QStringLiteral("Baza danych jest w wersji 6; zestawienia wymagają wersji 7 (polecenie upgrade).\n");
    QTest::newRow("copy before the upgrade")
        << QStringList{QStringLiteral("statement"), QStringLiteral("copy"), QStringLiteral("old"),
                       QStringLiteral("1")}
        << 1 << upgrade;
    // A failure, not a finding: 2.
    QTest::newRow("check before the upgrade")
        << QStringList{QStringLiteral("statement"), QStringLiteral("check"), QStringLiteral("old"),
                       QStringLiteral("1")}
        << 2 << upgrade;
}

void TestStatementToolCommands::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    if (args.size() > 2 && args.at(2).isEmpty())
        args[2] = f_.path();
    else if (args.size() > 2 && args.at(2) == QLatin1String("old"))
        args[2] = old_.path();
    const ProcessRun r = RunAdmin(args);
    QCOMPARE(r.err, err);
    QCOMPARE(r.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestStatementToolCommands)
#include "tst_StatementToolCommands.moc"
