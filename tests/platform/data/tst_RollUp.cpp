// Table definitions and totals kept one and two levels up: statements from one description, new keys,
// sums re-read after every save and delete in one transaction with the change, lists brought up to
// the stored totals, and the row signals that let a grid keep its place.

#include "platform/Decimal.h"
#include "platform/data/Query.h"
#include "platform/data/RollUp.h"
#include "platform/data/TableDef.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Installations hold sources, sources hold substance fees; each level keeps the sum of the one below.
const char* const kSchema = R"(
CREATE TABLE inst (
  i_id INTEGER NOT NULL,
  i_suma NUMERIC(15,2) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_inst PRIMARY KEY (i_id));
CREATE TABLE zrodla (
  zr_id INTEGER NOT NULL,
  zr_i_id INTEGER NOT NULL,
  zr_suma NUMERIC(15,2) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_zrodla PRIMARY KEY (zr_id));
CREATE TABLE oplaty (
  op_id INTEGER NOT NULL,
  op_zr_id INTEGER NOT NULL,
  op_kwota NUMERIC(15,2) NOT NULL,
  CONSTRAINT PK_oplaty PRIMARY KEY (op_id),
  CONSTRAINT CK_oplaty CHECK (op_kwota < 100000));
CREATE GENERATOR g_oplaty;
SET GENERATOR g_oplaty TO 500;
INSERT INTO inst VALUES (1, 0);
INSERT INTO zrodla VALUES (10, 1, 0);
INSERT INTO zrodla VALUES (11, 1, 0);
)";

} // namespace

// init gives each test a fresh database and cleanup drops it. Only the tests that need the three
// linked lists build them, through setUpLists.
class TestRollUp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statementsFromTheDefinition();
    void refusesNamesThatAreNotIdentifiers();
    void totalsFollowSavesAndDeletes();
    void failureLeavesNeitherHalf();
    void customTotal();
    void rowSignalsAroundInsertAndRemove();

private:
    Connection& cn() { return db_->connection(); }
    // Reads one value and prints it with two decimals, so a NUMERIC result compares as text such
    // as 6715.45 whatever type the driver returns. A NULL would print as 0.00.
    QString text(const QString& sql) { return QString::number(cn().selectValue(sql).toDouble(), 'f', 2); }
    void setUpLists();

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<Query> inst_, zrodla_, oplaty_;
};

void TestRollUp::init() {
    // A new database for each test means the totals, the rows and the g_oplaty generator all start
    // from the schema's values.
    db_ = std::make_unique<TestDatabase>();
    db_->create(QString::fromUtf8(kSchema));
}

// The lists go first, detail before master, and the database last. Each list runs on db_'s
// connection, and each detail points at its master.
void TestRollUp::cleanup() {
    oplaty_.reset();
    zrodla_.reset();
    inst_.reset();
    db_.reset();
}

// Builds a three-level chain: oplaty_ follows the current zrodla_ row through :zr_id, and zrodla_
// follows inst_ through :i_id. The roll-up levels are given bottom-up. The first rewrites zr_suma
// from op_kwota of the fees sharing op_zr_id, and the second rewrites i_suma from zr_suma.
void TestRollUp::setUpLists() {
    inst_ = std::make_unique<Query>(cn());
    inst_->setSql(QStringLiteral("SELECT i_id, i_suma FROM inst"));
    zrodla_ = std::make_unique<Query>(cn());
    zrodla_->setSql(
        QStringLiteral("SELECT zr_id, zr_i_id, zr_suma FROM zrodla WHERE zr_i_id = :i_id ORDER BY zr_id"));
    zrodla_->setMaster(inst_.get());
    // TableDef takes the table, the key column, the other stored columns and a generator name.
    // Left empty, the generator name becomes g_ plus the table name, as
    // statementsFromTheDefinition shows.
    ApplyTableDef(*zrodla_, TableDef{QStringLiteral("zrodla"),
                                     QStringLiteral("zr_id"),
                                     {QStringLiteral("zr_i_id"), QStringLiteral("zr_suma")},
                                     {}});
    oplaty_ = std::make_unique<Query>(cn());
    oplaty_->setSql(QStringLiteral(
        "SELECT op_id, op_zr_id, op_kwota FROM oplaty WHERE op_zr_id = :zr_id ORDER BY op_id"));
    oplaty_->setMaster(zrodla_.get());
    ApplyTableDef(*oplaty_, TableDef{QStringLiteral("oplaty"),
                                     QStringLiteral("op_id"),
                                     {QStringLiteral("op_zr_id"), QStringLiteral("op_kwota")},
                                     {}});
    // Each appended fee takes the key of the source current at that moment. That is why the totals
    // test moves zrodla_ to source 11 before adding fees there.
    oplaty_->afterInsert +=
        [](Query& q) { q.fieldByName("op_zr_id").setValue(q.master()->fieldByName("zr_id").value()); };
    // The fields of each RollUpLevel are, in order: the master table, its key, its total column,
    // the detail column holding that key, the detail column summed, the list to update in place,
    // and an optional query that replaces the sum.
    AttachRollUp(*oplaty_, QStringLiteral("oplaty"),
                 {RollUpLevel{"zrodla", "zr_id", "zr_suma", "op_zr_id", "op_kwota", zrodla_.get(), {}},
                  RollUpLevel{"inst", "i_id", "i_suma", "zr_i_id", "zr_suma", inst_.get(), {}}});
    inst_->open();
    zrodla_->open();
    oplaty_->open();
}

void TestRollUp::statementsFromTheDefinition() {
    const TableDef def{QStringLiteral("oplaty"),
                       QStringLiteral("op_id"),
                       {QStringLiteral("op_zr_id"), QStringLiteral("op_kwota")},
                       {}};
    QCOMPARE(def.insertSql(), QStringLiteral("INSERT INTO oplaty (op_id, op_zr_id, op_kwota)\n"
                                             "VALUES (:op_id, :op_zr_id, :op_kwota)"));
    // The UPDATE matches the old key and every old column value with IS NOT DISTINCT FROM, so
    // NULLs compare equal. A row changed in the table since it was read matches nothing and is
    // left alone.
    QCOMPARE(def.modifySql(), QStringLiteral("UPDATE oplaty SET op_id = :op_id, op_zr_id = :op_zr_id, "
                                             "op_kwota = :op_kwota\nWHERE op_id = :OLD_op_id AND op_zr_id "
                                             "IS NOT DISTINCT FROM :OLD_op_zr_id AND op_kwota IS NOT "
                                             "DISTINCT FROM :OLD_op_kwota"));
    // Deleting and the existence check go by the old key alone.
    QCOMPARE(def.deleteSql(), QStringLiteral("DELETE FROM oplaty WHERE op_id = :OLD_op_id"));
    QCOMPARE(def.existsSql(), QStringLiteral("SELECT 1 FROM oplaty WHERE op_id = :OLD_op_id"));
    QCOMPARE(def.generatorName(), QStringLiteral("g_oplaty"));

    // The new row's key comes from the generator, one step at a time.
    setUpLists();
    oplaty_->append();
    QCOMPARE(oplaty_->fieldByName("op_id").asInteger(), 501);
    oplaty_->cancel();
    oplaty_->append();
    QCOMPARE(oplaty_->fieldByName("op_id").asInteger(), 502);
    oplaty_->cancel();
}

// Every name put into the generated SQL must be a plain identifier. Each of these throws
// DataError: a table name followed by a statement, a column name followed by an expression and a
// comment, a generator written as a call, and a nextKey name that would splice text into its
// query.
void TestRollUp::refusesNamesThatAreNotIdentifiers() {
    Query q(cn());
    for (const TableDef& bad :
         {TableDef{QStringLiteral("oplaty; DROP TABLE inst"), QStringLiteral("op_id"), {}, {}},
          TableDef{
              QStringLiteral("oplaty"), QStringLiteral("op_id"), {QStringLiteral("op_kwota = 0 --")}, {}},
          TableDef{QStringLiteral("oplaty"), QStringLiteral("op_id"), {}, QStringLiteral("g_x(1)")}})
        QVERIFY_THROWS_EXCEPTION(DataError, ApplyTableDef(q, bad));
    QVERIFY_THROWS_EXCEPTION(DataError, cn().nextKey(QStringLiteral("g_oplaty, 1) FROM inst --")));
}

void TestRollUp::totalsFollowSavesAndDeletes() {
    setUpLists();
    // Amounts that binary floating point sums to 7123.4999…: the stored total is exact.
    auto add = [this](const char* amount) {
        // Each fee is appended, given its amount as text, and posted. Posting is what rolls the
        // amount up both levels.
        oplaty_->append();
        oplaty_->fieldByName("op_kwota").setValue(QString::fromLatin1(amount));
        oplaty_->post();
    };
    // These three fees go to source 10, the first row of zrodla_ after opening: 4892.94 + 556.69 +
    // 1265.82 = 6715.45.
    for (const char* amount : {"4892.94", "556.69", "1265.82"})
        add(amount);
    // Moving the master reopens oplaty_ on source 11, so the next two fees land there. That gives
    // 49.30 + 358.75 = 408.05 for source 11, and 6715.45 + 408.05 = 7123.50 for the installation.
    QVERIFY(zrodla_->locate("zr_id", 11));
    for (const char* amount : {"49.30", "358.75"})
        add(amount);
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 10"), QStringLiteral("6715.45"));
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 11"), QStringLiteral("408.05"));
    QCOMPARE(text("SELECT i_suma FROM inst WHERE i_id = 1"), QStringLiteral("7123.50"));
    // The lists show the stored totals without being read again, and stay where they were.
    QCOMPARE(zrodla_->fieldByName("zr_suma").asDecimal(), Decimal(40805, 2));
    QCOMPARE(inst_->fieldByName("i_suma").asDecimal(), Decimal(712350, 2));
    QCOMPARE(zrodla_->state(), DataSetState::Browse);
    QCOMPARE(oplaty_->recordCount(), 2);

    // A changed amount and a deleted row are rolled up too; the last row gone leaves 0.
    oplaty_->first();
    // first is the 49.30 fee, by ORDER BY op_id. Raising it to 50 adds 0.70, so 408.05 becomes
    // 408.75.
    oplaty_->edit();
    oplaty_->fieldByName("op_kwota").setValue(50);
    oplaty_->post();
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 11"), QStringLiteral("408.75"));
    // Two deletes remove both fees of source 11. The installation total drops back to source 10's
    // 6715.45 alone.
    oplaty_->deleteRecord();
    oplaty_->deleteRecord();
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 11"), QStringLiteral("0.00"));
    QCOMPARE(text("SELECT i_suma FROM inst WHERE i_id = 1"), QStringLiteral("6715.45"));
    QCOMPARE(inst_->fieldByName("i_suma").asDecimal(), Decimal(671545, 2));
}

// After a first fee of 10, both totals are 10.00.
void TestRollUp::failureLeavesNeitherHalf() {
    setUpLists();
    oplaty_->append();
    oplaty_->fieldByName("op_kwota").setValue(10);
    oplaty_->post();
    // A total the master table refuses: the detail's change is rolled back with it.
    cn().execute(QStringLiteral("ALTER TABLE zrodla ADD CONSTRAINT CK_zrodla CHECK (zr_suma < 20)"));
    // The check added above keeps zr_suma under 20, so a fee of 25 makes the roll-up fail. post
    // throws DataError, the fee row keeps 10, the source total keeps 10, no transaction stays
    // open, and the list is still in Edit.
    oplaty_->edit();
    oplaty_->fieldByName("op_kwota").setValue(25);
    QVERIFY_THROWS_EXCEPTION(DataError, oplaty_->post());
    QCOMPARE(oplaty_->state(), DataSetState::Edit);
    QCOMPARE(text("SELECT op_kwota FROM oplaty"), QStringLiteral("10.00"));
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 10"), QStringLiteral("10.00"));
    QVERIFY(!cn().inTransaction());
    oplaty_->cancel();
    // Nothing is left pending: the next save goes through on its own.
    oplaty_->edit();
    oplaty_->fieldByName("op_kwota").setValue(15);
    oplaty_->post();
    QCOMPARE(text("SELECT i_suma FROM inst WHERE i_id = 1"), QStringLiteral("15.00"));
}

// A level given its own query uses it in place of the sum, with :key bound to the source key taken
// from op_zr_id. No list is passed here, so only the table is written. Fees of 3, 7 and 5 leave
// MAX = 7, and the single level leaves i_suma untouched.
void TestRollUp::customTotal() {
    setUpLists();
    // The largest fee counts whole, the others not at all.
    Query q(cn());
    q.setSql(QStringLiteral("SELECT op_id, op_zr_id, op_kwota FROM oplaty"));
    ApplyTableDef(q, TableDef{QStringLiteral("oplaty"),
                              QStringLiteral("op_id"),
                              {QStringLiteral("op_zr_id"), QStringLiteral("op_kwota")},
                              {}});
    AttachRollUp(q, QStringLiteral("oplaty"),
                 {RollUpLevel{"zrodla", "zr_id", "zr_suma", "op_zr_id", "op_kwota", nullptr,
                              "SELECT MAX(op_kwota) FROM oplaty WHERE op_zr_id = :key"}});
    q.open();
    for (int amount : {3, 7, 5}) {
        q.append();
        q.fieldByName("op_zr_id").setValue(11);
        q.fieldByName("op_kwota").setValue(amount);
        q.post();
    }
    QCOMPARE(text("SELECT zr_suma FROM zrodla WHERE zr_id = 11"), QStringLiteral("7.00"));
}

// Each handler logs the row position and the record count at that moment. The about-to signals
// come while the count is still the old one, and the others come after it has changed.
void TestRollUp::rowSignalsAroundInsertAndRemove() {
    setUpLists();
    QStringList log;
    QObject::connect(oplaty_.get(), &Query::rowAboutToBeInserted, [&](int p) {
        log << QStringLiteral("about to insert %1 of %2").arg(p).arg(oplaty_->recordCount());
    });
    QObject::connect(oplaty_.get(), &Query::rowInserted, [&](int p) {
        log << QStringLiteral("inserted %1 of %2").arg(p).arg(oplaty_->recordCount());
    });
    QObject::connect(oplaty_.get(), &Query::rowAboutToBeRemoved, [&](int p) {
        log << QStringLiteral("about to remove %1 of %2").arg(p).arg(oplaty_->recordCount());
    });
    QObject::connect(oplaty_.get(), &Query::rowRemoved, [&](int p) {
        log << QStringLiteral("removed %1 of %2").arg(p).arg(oplaty_->recordCount());
    });
    QSignalSpy changed(zrodla_.get(), &Query::rowChanged);

    oplaty_->append();
    oplaty_->fieldByName("op_kwota").setValue(1);
    oplaty_->post();
    // insert followed by cancel logs a full insert pair and then a remove pair: the blank row is
    // counted (0 of 2) and taken away again (removed 0 of 1). The final deleteRecord removes the
    // posted fee.
    oplaty_->insert();
    oplaty_->cancel();
    oplaty_->deleteRecord();
    QCOMPARE(log, (QStringList{"about to insert 0 of 0", "inserted 0 of 1", "about to insert 0 of 1",
                               "inserted 0 of 2", "about to remove 0 of 2", "removed 0 of 1",
                               "about to remove 0 of 1", "removed 0 of 0"}));

    // A total of a row that is not current: that row alone is told to redraw.
    QVERIFY(zrodla_->setStoredValue("zr_id", 11, "zr_suma", 3.5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(!zrodla_->setStoredValue("zr_id", 99, "zr_suma", 1));
}

QTEST_GUILESS_MAIN(TestRollUp)
#include "tst_RollUp.moc"
