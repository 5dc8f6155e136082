// Two workstations on one database, each with its own connection and data modules: rows saved by one
// are seen by the other after a refresh; a row changed or deleted by one while the other edits it is
// refused at the second save with a Polish message and read again, without losing what the first
// saved; the engine's own update conflict says the same; generators never repeat a key. Run on the
// embedded engine and, in a server-mode run, on the tests' own server.

#include "entities/TdmfPodmioty.h"
#include "forms/DataHelpers.h"
#include "statements/TdmfZest.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QtTest>

class TestConcurrency : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savedRowsSeenAfterRefresh();
    void secondSaveOfChangedRowIsRefused_data();
    void secondSaveOfChangedRowIsRefused();
    void engineUpdateConflict();
    void rowDeletedWhileEditedElsewhere();
    void ownSuccessiveSavesAreNoConflict();
    void generatorsNeverRepeatAKey();

private:
    Query& listA() { return *entitiesA_->qryPodmioty(); }
    Query& listB() { return *entitiesB_->qryPodmioty(); }
    QString stored(const QString& column, int id) {
        return db_->connection()
            .selectValue(QStringLiteral("SELECT %1 FROM podmioty WHERE pdm_id = %2").arg(column).arg(id))
            .toString();
    }
    int addEntity(Query& list, const QString& name);

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<Connection> cnB_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
    std::unique_ptr<TdmfPodmioty> entitiesA_, entitiesB_;
    int entity_ = 0;
};

void TestConcurrency::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    cnB_ = std::make_unique<Connection>(QStringLiteral("workstation-b"));
    cnB_->open(db_->target());
    messages_ = std::make_unique<ScopedScriptedMessages>();
    entitiesA_ = std::make_unique<TdmfPodmioty>(db_->connection());
    entitiesB_ = std::make_unique<TdmfPodmioty>(*cnB_);
    listA().open();
    entity_ = addEntity(listA(), QStringLiteral("Huta Łabędy S.A."));
    listB().open();
    QVERIFY(listB().locate(QStringLiteral("pdm_id"), entity_));
}

void TestConcurrency::cleanup() {
    entitiesA_.reset();
    entitiesB_.reset();
    messages_.reset();
    cnB_.reset();
    db_.reset();
}

int TestConcurrency::addEntity(Query& list, const QString& name) {
    list.append();
    list.fieldByName(QStringLiteral("pdm_nazwa")).setValue(name);
    list.fieldByName(QStringLiteral("pdm_adres")).setValue(QStringLiteral("ul. Hutnicza 1"));
    list.fieldByName(QStringLiteral("pdm_gm_id"))
        .setValue(list.connection().selectValue(QStringLiteral("SELECT MIN(gm_id) FROM gminy")));
    list.post();
    return int(list.fieldByName(QStringLiteral("pdm_id")).asInteger());
}

void TestConcurrency::savedRowsSeenAfterRefresh() {
    // A server-mode run reaches the database over the network, as workstations do.
    const QString protocol = cnB_->selectValue(QStringLiteral("SELECT TRIM(MON$REMOTE_PROTOCOL) FROM "
                                                              "MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                                                              "CURRENT_CONNECTION"))
                                 .toString();
    QCOMPARE(protocol, TestServer::FromEnvironment() ? QStringLiteral("TCPv4") : QString());

    const int fromB = addEntity(listB(), QStringLiteral("Cukrownia"));
    QVERIFY(!listA().locate(QStringLiteral("pdm_id"), fromB));
    RefreshKeepKey(listA(), QStringLiteral("pdm_id"));
    QVERIFY(listA().locate(QStringLiteral("pdm_id"), fromB));
    QCOMPARE(listA().fieldByName(QStringLiteral("pdm_nazwa")).asString(), QStringLiteral("Cukrownia"));

    listA().edit();
    listA().fieldByName(QStringLiteral("pdm_nazwa")).setValue(QStringLiteral("Cukrownia Dobrzelin"));
    listA().post();
    RefreshKeepKey(listB(), QStringLiteral("pdm_id"));
    QCOMPARE(listB().fieldByName(QStringLiteral("pdm_id")).asInteger(), fromB);
    QCOMPARE(listB().fieldByName(QStringLiteral("pdm_nazwa")).asString(),
             QStringLiteral("Cukrownia Dobrzelin"));
}

// Workstation A saves a change of the row first; B, editing the same row as it read it before, saves
// second: refused whichever column each changed, B's list shows the row as A left it.
void TestConcurrency::secondSaveOfChangedRowIsRefused_data() {
    QTest::addColumn<QString>("columnB");
    QTest::newRow("the same column") << QStringLiteral("pdm_nazwa");
    QTest::newRow("another column") << QStringLiteral("pdm_adres");
}

void TestConcurrency::secondSaveOfChangedRowIsRefused() {
    QFETCH(QString, columnB);
    listB().edit();
    listB().fieldByName(columnB).setValue(QStringLiteral("zmiana stanowiska B"));

    listA().edit();
    listA().fieldByName(QStringLiteral("pdm_nazwa")).setValue(QStringLiteral("Huta Łabędy (A)"));
    listA().post();

    try {
        listB().post();
        QFAIL("the second save went through");
    } catch (const DataError& e) {
        QCOMPARE(e.sqlCode(), SqlCode::UpdateConflict);
        QCOMPARE(e.message(), ConcurrentChangeMessage());
    }
    // Nothing A saved is lost, nothing of B's is written; B shows the row as stored and may edit again.
    QCOMPARE(stored(QStringLiteral("pdm_nazwa"), entity_), QStringLiteral("Huta Łabędy (A)"));
    QCOMPARE(stored(QStringLiteral("pdm_adres"), entity_), QStringLiteral("ul. Hutnicza 1"));
    QCOMPARE(listB().state(), DataSetState::Browse);
    QCOMPARE(listB().fieldByName(QStringLiteral("pdm_id")).asInteger(), entity_);
    QCOMPARE(listB().fieldByName(QStringLiteral("pdm_nazwa")).asString(), QStringLiteral("Huta Łabędy (A)"));
    listB().edit();
    listB().fieldByName(columnB).setValue(QStringLiteral("zmiana stanowiska B"));
    listB().post();
    QCOMPARE(stored(columnB, entity_), QStringLiteral("zmiana stanowiska B"));
}

// B's save runs in a transaction that began before A's save was committed: the engine itself refuses
// it, and B is told the same as above; B's transaction is rolled back by its owner.
void TestConcurrency::engineUpdateConflict() {
    listB().edit();
    listB().fieldByName(QStringLiteral("pdm_adres")).setValue(QStringLiteral("ul. Długa 2"));
    cnB_->beginTransaction();
    // B's snapshot starts with its first statement.
    QCOMPARE(cnB_->selectValue(QStringLiteral("SELECT COUNT(*) FROM podmioty")).toInt(), 1);

    listA().edit();
    listA().fieldByName(QStringLiteral("pdm_nazwa")).setValue(QStringLiteral("Huta Łabędy (A)"));
    listA().post();

    try {
        listB().post();
        QFAIL("the engine let the second save through");
    } catch (const DataError& e) {
        QCOMPARE(e.sqlCode(), SqlCode::UpdateConflict);
        QVERIFY2(e.message().startsWith(ConcurrentChangeMessage() + QStringLiteral("\nSzczegóły błędu:\n")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("update conflicts with concurrent update")),
                 qPrintable(e.message()));
    }
    cnB_->rollback();
    listB().cancel();
    QCOMPARE(stored(QStringLiteral("pdm_nazwa"), entity_), QStringLiteral("Huta Łabędy (A)"));
    QCOMPARE(stored(QStringLiteral("pdm_adres"), entity_), QStringLiteral("ul. Hutnicza 1"));
}

void TestConcurrency::rowDeletedWhileEditedElsewhere() {
    listB().edit();
    listB().fieldByName(QStringLiteral("pdm_nazwa")).setValue(QStringLiteral("zmiana stanowiska B"));
    QVERIFY(listA().locate(QStringLiteral("pdm_id"), entity_));
    listA().deleteRecord();

    try {
        listB().post();
        QFAIL("a save of a deleted row went through");
    } catch (const DataError& e) {
        QCOMPARE(e.sqlCode(), SqlCode::RowNotFound);
        QCOMPARE(e.message(), QStringLiteral("Ktoś inny usunął ten zapis w międzyczasie (na innym "
                                             "stanowisku). Zmiany wprowadzone tutaj nie zostały zapisane."));
    }
    QCOMPARE(listB().state(), DataSetState::Browse);
    QVERIFY(!listB().locate(QStringLiteral("pdm_id"), entity_));
    QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM podmioty")), 0);
    // Deleting it there too finds nothing to delete and is no error.
    entitiesB_ = std::make_unique<TdmfPodmioty>(*cnB_);
    listB().open();
    QVERIFY(listB().isEmpty());
}

// The check must not take the program's own earlier saves, or values it stores differently from how
// they were typed, for another workstation's change: a statement (its note is a text blob, its
// creation a timestamp) and an entity saved again and again from one workstation.
void TestConcurrency::ownSuccessiveSavesAreNoConflict() {
    for (int i = 0; i < 3; ++i) {
        listA().edit();
        listA().fieldByName(QStringLiteral("pdm_regon")).setValue(QStringLiteral("27123456%1").arg(i));
        listA()
            .fieldByName(QStringLiteral("pdm_adres"))
            .setValue(QStringLiteral("  ul. Hutnicza %1  ").arg(i));
        listA().post();
    }
    QCOMPARE(stored(QStringLiteral("pdm_regon"), entity_), QStringLiteral("271234562"));

    TdmfZest statementsA(db_->connection());
    TdmfZest statementsB(*cnB_);
    Query& a = *statementsA.qryZest();
    a.open();
    a.insert();
    a.fieldByName(QStringLiteral("z_pdm_id")).setValue(entity_);
    a.post();
    for (int i = 0; i < 3; ++i) {
        a.edit();
        a.fieldByName(QStringLiteral("z_notatka"))
            .setValue(QStringLiteral("Notatka %1: ").arg(i) + QString(3000, QLatin1Char('x')));
        a.post();
    }
    // A change of the note alone is a change of the row for another workstation.
    Query& b = *statementsB.qryZest();
    b.open();
    QCOMPARE(b.recordCount(), 1);
    b.edit();
    b.fieldByName(QStringLiteral("z_notatka")).setValue(QStringLiteral("B"));
    a.edit();
    a.fieldByName(QStringLiteral("z_notatka")).setValue(QStringLiteral("A"));
    a.post();
    QVERIFY_THROWS_EXCEPTION(DataError, b.post());
    QCOMPARE(b.fieldByName(QStringLiteral("z_notatka")).asString(), QStringLiteral("A"));
}

// Two workstations adding rows in turns: every key comes from the generator, none twice, every row
// stored.
void TestConcurrency::generatorsNeverRepeatAKey() {
    QSet<int> keys{entity_};
    for (int i = 0; i < 10; ++i) {
        for (Query* list : {&listA(), &listB()}) {
            const int key = addEntity(*list, QStringLiteral("Zakład %1").arg(keys.size()));
            QVERIFY2(!keys.contains(key), qPrintable(QString::number(key)));
            keys.insert(key);
        }
    }
    QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT pdm_id) FROM podmioty")), 21);
    for (int i = 0; i < 10; ++i) {
        const int a = db_->connection().nextKey(QStringLiteral("g_zestawienia"));
        const int b = cnB_->nextKey(QStringLiteral("g_zestawienia"));
        QCOMPARE(b, a + 1);
    }
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_Concurrency.moc"
