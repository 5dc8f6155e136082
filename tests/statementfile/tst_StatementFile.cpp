// Statement files on version-7 databases: a statement built through the statement module is written,
// imported into another database and written again unchanged; the example file of the repository
// is that statement and imports into a fresh database; `--check` finds no difference in it and
// exactly the one fee changed; a table of bad files each ends with its message and the database as
// it was; the reader gives a message, never a crash, for any bytes; the companion tool's commands.

#include "statementfile/StatementFileReader.h"
#include "statementfile/StatementFileWriter.h"
#include "statementfile/StatementImport.h"
#include "support/ScriptedMessages.h"
#include "support/StatementBuilder.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

namespace {

// Both the round-trip test and the tool test compare against this file, and OSTOJA_UPDATE_EXAMPLE
// rewrites it.
QString ExamplePath() {
    return QStringLiteral(OSTOJA_TEST_DATA "/statement/example.json");
}

QByteArray ReadExample() {
    QFile file(ExamplePath());
    // A missing example file aborts the whole run with qFatal instead of failing one test, because
    // almost every test reads it.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("example file missing");
    return file.readAll();
}

// Rows in every table of the database, by table.
QMap<QString, int> RowCounts(Connection& cn) {
    // Collects user tables only: system relations and views are excluded. Names are trimmed
    // because the catalogue stores them space-padded, and they keep their stored upper case, which
    // is why tests look up "PODMIOTY".
    QStringList tables;
    QSqlQuery t = cn.run(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    while (t.next())
        tables << t.value(0).toString();
    QMap<QString, int> counts;
    // Each table is counted separately, so comparing two maps pinpoints any table an import
    // touched.
    for (const QString& table : tables)
        counts.insert(table, cn.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return counts;
}

// The JSON value at a path such as "powietrze.tabela_a[0].zrodla[1]", changed by `change`.
void Change(QJsonValue& value, QStringList parts, const std::function<void(QJsonValue&)>& change) {
    // The path is walked one part at a time. Each level rebuilds its object or array and writes it
    // back, because QJsonValue, QJsonObject and QJsonArray are values, not references.
    if (parts.isEmpty()) {
        change(value);
        return;
    }
    QString part = parts.takeFirst();
    int index = -1;
    // For "tabela_a[0]", `open` is 8 and the size is 11, so mid(9, 1) gives "0", index becomes 0
    // and `part` becomes "tabela_a". Only a single trailing index per part is understood.
    if (part.endsWith(QLatin1Char(']'))) {
        const qsizetype open = part.indexOf(QLatin1Char('['));
        index = part.mid(open + 1, part.size() - open - 2).toInt();
        part = part.left(open);
    }
    // A value that is not an object becomes an empty object here, so a missing step on the path is
    // created as an object.
    QJsonObject o = value.toObject();
    QJsonValue member = o.value(part);
    if (index >= 0) {
        QJsonArray a = member.toArray();
        QJsonValue item = a.at(index);
        Change(item, parts, change);
        a[index] = item;
        member = a;
    } else {
        Change(member, parts, change);
    }
    // A change that leaves the member Undefined removes it from the object; this only happens when
    // the last part has no index, since an indexed member is always an array at this point.
    if (member.isUndefined())
        o.remove(part);
    else
        o.insert(part, member);
    value = o;
}

QByteArray Changed(const QByteArray& file, const QString& path,
                   const std::function<void(QJsonValue&)>& change) {
    // Text that is not a JSON object gives an empty root. The result is re-serialised in indented
    // form, so its bytes can differ from the input even where no value changed.
    QJsonValue root = QJsonDocument::fromJson(file).object();
    Change(root, path.split(QLatin1Char('.')), change);
    return QJsonDocument(root.toObject()).toJson();
}

QByteArray WithValue(const QByteArray& file, const QString& path, const QJsonValue& v) {
    return Changed(file, path, [&v](QJsonValue& target) { target = v; });
}

} // namespace

class TestStatementFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void builtStatementRoundTrip();
    void exampleImportsIntoAFreshDatabase();
    void entityAndActsAreMatched();
    void checkFindsNoDifferenceInTheExample();
    void checkNamesTheChangedFee();
    void badFiles_data();
    void badFiles();
    void readerAnswersAnyBytes_data();
    void readerAnswersAnyBytes();
    void adminCommands();

private:
    Connection& cn() { return db_->connection(); }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
};

void TestStatementFile::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    messages_ = std::make_unique<ScopedScriptedMessages>();
}

void TestStatementFile::cleanup() {
    messages_.reset();
    db_.reset();
}

// Builds a full statement, exports it, requires the export to match the repository's example as
// text, then imports it into a second database and requires a second export to be identical.
void TestStatementFile::builtStatementRoundTrip() {
    QByteArray written;
    {
        StatementBuilder builder(cn());
        const int zId = builder.everything();
        written = ExportStatement(cn(), zId);
    }
    // Building and exporting must show no message box.
    QVERIFY(messages_->shown.isEmpty());
    // The example file of the repository is this statement (OSTOJA_UPDATE_EXAMPLE=1 writes it again).
    if (qEnvironmentVariableIsSet("OSTOJA_UPDATE_EXAMPLE")) {
        QFile out(ExamplePath());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(written);
    }
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(ReadExample()));

    // A separate database, so the import cannot reuse any row the builder made.
    TestDatabase other;
    other.createAtVersion(7);
    const StatementImportResult imported = ImportStatement(other.connection(), written);
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    QVERIFY(imported.zId > 0);
    QCOMPARE(QString::fromUtf8(ExportStatement(other.connection(), imported.zId)),
             QString::fromUtf8(written));
}

void TestStatementFile::exampleImportsIntoAFreshDatabase() {
    const QByteArray example = ReadExample();
    const StatementImportResult imported = ImportStatement(cn(), example);
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    // Export after import must reproduce the example exactly, so nothing the file holds is lost or
    // reformatted on the way.
    QCOMPARE(QString::fromUtf8(ExportStatement(cn(), imported.zId)), QString::fromUtf8(example));
    // Every fee table has rows, and the amounts are the program's.
    for (const char* table :
         {"oplaty_ta", "oplaty_tb", "oplaty_tc", "oplaty_td", "oplaty_pw", "oplaty_za_wsk_ta",
          "oplaty_opady_roztopy", "odpady", "odpady_skladowe", "odpady_wydobyte", "pozycje_zzb"})
        QVERIFY2(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) > 0, table);
    // The example's entity, found by its REGON, is created exactly once.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM podmioty WHERE pdm_regon = '271234567'")), 1);
}

void TestStatementFile::entityAndActsAreMatched() {
    // The entity is there already, with one of the acts: neither is made twice.
    StatementBuilder builder(cn());
    // The builder makes the entity and its acts; deleting all statements and all water permits
    // leaves the entity and the other acts for the import to match, and one water permit for it to
    // create.
    builder.statement();
    cn().execute(QStringLiteral("DELETE FROM zestawienia"));
    cn().execute(QStringLiteral("DELETE FROM pozwolenia_wp"));
    const QMap<QString, int> before = RowCounts(cn());
    const StatementImportResult imported = ImportStatement(cn(), ReadExample());
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    const QMap<QString, int> after = RowCounts(cn());
    // Unchanged counts for entities and the other two act tables show these were matched, not
    // duplicated.
    QCOMPARE(after.value(QStringLiteral("PODMIOTY")), before.value(QStringLiteral("PODMIOTY")));
    QCOMPARE(after.value(QStringLiteral("POZWOLENIA_GP")), before.value(QStringLiteral("POZWOLENIA_GP")));
    QCOMPARE(after.value(QStringLiteral("DECYZJE_ODPD")), before.value(QStringLiteral("DECYZJE_ODPD")));
    QCOMPARE(after.value(QStringLiteral("POZWOLENIA_WP")), 1);
    // With the entity count unchanged, the new statement points at the row that was already there.
    QCOMPARE(db_->scalar(QStringLiteral("SELECT z_pdm_id FROM zestawienia")), 9001);
}

void TestStatementFile::checkFindsNoDifferenceInTheExample() {
    const QMap<QString, int> before = RowCounts(cn());
    // The third argument asks for a check only: the file is compared with the program's own
    // calculation.
    const StatementImportResult checked = ImportStatement(cn(), ReadExample(), true);
    QVERIFY2(checked.ok(), qPrintable(checked.error));
    QCOMPARE(checked.differences.size(), 0);
    // A check keeps nothing.
    QCOMPARE(checked.zId, 0);
    QCOMPARE(RowCounts(cn()), before);
}

// One fee, addressed by its JSON path, is raised by 1. Exactly one difference must come back,
// naming that path, with both values as two-decimal strings rounded ties-to-even; for a stored
// 10.5 the file would say "11.50" and the computation "10.50".
void TestStatementFile::checkNamesTheChangedFee() {
    const QString path = QStringLiteral("powietrze.tabela_a[1].zrodla[0].substancje[2].oplata");
    const QJsonValue stored =
        QJsonDocument::fromJson(ReadExample())
            .object()[QStringLiteral("powietrze")][QStringLiteral("tabela_a")][1][QStringLiteral("zrodla")][0]
                     [QStringLiteral("substancje")][2][QStringLiteral("oplata")];
    QVERIFY(stored.isDouble());
    const StatementImportResult checked =
        ImportStatement(cn(), WithValue(ReadExample(), path, stored.toDouble() + 1), true);
    QVERIFY2(checked.ok(), qPrintable(checked.error));
    QCOMPARE(checked.differences.size(), 1);
    const StatementFileDifference& d = checked.differences.first();
    QCOMPARE(d.path, path);
    QCOMPARE(d.inFile,
             Decimal::fromDouble(stored.toDouble() + 1).rounded(2, Rounding::TiesToEven).toString());
    QCOMPARE(d.computed, Decimal::fromDouble(stored.toDouble()).rounded(2, Rounding::TiesToEven).toString());
}

// Each row is a whole file and the exact message expected. `with` sets the value at a path,
// `without` removes the member. Most messages start with that JSON path.
void TestStatementFile::badFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const QByteArray example = ReadExample();
    auto with = [&example](const char* path, const QJsonValue& v) {
        return WithValue(example, QString::fromLatin1(path), v);
    };
    auto without = [&example](const char* path) {
        return Changed(example, QString::fromLatin1(path),
                       [](QJsonValue& v) { v = QJsonValue(QJsonValue::Undefined); });
    };

    // The text is cut off after the first member, so it is not a complete JSON document.
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"ostoja-statement\",")
                              << QStringLiteral(
                                     "Plik nie jest poprawnym dokumentem JSON (błąd przy znaku 31).");
    QTest::newRow("another format")
        << with("format", QStringLiteral("csv"))
        << QStringLiteral("format: to nie jest plik zestawienia (oczekiwano „ostoja-statement”)");
    QTest::newRow("unknown version") << with("version", 2)
                                     << QStringLiteral(
                                            "version: nieznana wersja formatu 2 (program czyta wersję 1)");
    QTest::newRow("missing year") << without("zestawienie.rok")
                                  << QStringLiteral("zestawienie.rok: brak wymaganej wartości");
    QTest::newRow("missing entity") << without("podmiot")
                                    << QStringLiteral("podmiot: brak wymaganej wartości");
    QTest::newRow("blank source name")
        << with("powietrze.tabela_a[0].zrodla[1].nazwa", QStringLiteral(" "))
        << QStringLiteral("powietrze.tabela_a[0].zrodla[1].nazwa: brak wymaganej wartości");
    QTest::newRow("text for a number")
        << with("skladowiska_odpadow[0].selektywnie[0].masa", QStringLiteral("120,5"))
        << QStringLiteral("skladowiska_odpadow[0].selektywnie[0].masa: oczekiwano liczby");
    // 120.5004 has four decimals where the mass allows three.
    QTest::newRow("too many decimals")
        << with("skladowiska_odpadow[0].selektywnie[0].masa", 120.5004)
        << QStringLiteral("skladowiska_odpadow[0].selektywnie[0].masa: za dużo miejsc po "
                          "przecinku (najwyżej 3)");
    // The digit limit depends on the field: 7 before the point for the efficiency and 9 for the
    // mass, as the two messages show.
    QTest::newRow("too many digits") << with("powietrze.tabela_b[0].oplaty[0].skutecznosc", 1e8)
                                     << QStringLiteral(
                                            "powietrze.tabela_b[0].oplaty[0].skutecznosc: liczba za duża "
                                            "(najwyżej 7 cyfr przed przecinkiem)");
    QTest::newRow("huge number") << with("skladowiska_odpadow[0].selektywnie[0].masa", 1e308)
                                 << QStringLiteral(
                                        "skladowiska_odpadow[0].selektywnie[0].masa: liczba za duża "
                                        "(najwyżej 9 cyfr przed przecinkiem)");
    // A tiny nonzero number is refused for its decimals; it is not rounded to zero.
    QTest::newRow("tiny number") << with("skladowiska_odpadow[0].selektywnie[0].masa", 1e-300)
                                 << QStringLiteral(
                                        "skladowiska_odpadow[0].selektywnie[0].masa: za dużo miejsc po "
                                        "przecinku (najwyżej 3)");
    // A count must be a whole number, so 1.5 is refused even though it is numeric.
    QTest::newRow("fraction for a count")
        << with("powietrze.tabela_c[0].oplaty[0].liczba_kotlow", 1.5)
        << QStringLiteral("powietrze.tabela_c[0].oplaty[0].liczba_kotlow: oczekiwano "
                          "liczby całkowitej");
    // The date has the right shape but does not exist, and it is refused.
    QTest::newRow("bad date") << with("zestawienie.data", QStringLiteral("2012-02-30"))
                              << QStringLiteral("zestawienie.data: oczekiwano daty w postaci RRRR-MM-DD");
    QTest::newRow("unknown member") << with("odbiorniki_sciekow[0].kody[0].ilsoc", 5)
                                    << QStringLiteral("odbiorniki_sciekow[0].kody[0].ilsoc: nieznane pole");
    QTest::newRow("object for a list")
        << with("ujecia_wody", QJsonObject()) << QStringLiteral("ujecia_wody: oczekiwano tablicy");
    QTest::newRow("unknown substance")
        << with("powietrze.tabela_a[0].zrodla[0].substancje[1].kod", 99)
        << QStringLiteral("powietrze.tabela_a[0].zrodla[0].substancje[1].kod: brak "
                          "substancji 99 w roku stawek 2012");
    QTest::newRow("unknown commune") << with("odbiorniki_sciekow[0].gmina", QStringLiteral("9999999"))
                                     << QStringLiteral(
                                            "odbiorniki_sciekow[0].gmina: brak gminy o identyfikatorze TERYT "
                                            "„9999999”");
    QTest::newRow("unknown waste type")
        << with("skladowiska_odpadow[0].nieselektywnie[0].skladniki[1].kod", QStringLiteral("99 99 99"))
        << QStringLiteral("skladowiska_odpadow[0].nieselektywnie[0].skladniki[1].kod: "
                          "brak odpadu o kodzie „99 99 99” w roku stawek 2012");
    QTest::newRow("unknown permit") << with("ujecia_wody[1].pozwolenie_1", QStringLiteral("XX/1"))
                                    << QStringLiteral(
                                           "ujecia_wody[1].pozwolenie_1: brak pozwolenia wodnoprawnego "
                                           "„XX/1” wśród aktów podmiotu");
    QTest::newRow("unknown status") << with("powietrze.tabela_a[0].status_pozwolenia", QStringLiteral("może"))
                                    << QStringLiteral(
                                           "powietrze.tabela_a[0].status_pozwolenia: brak statusu pozwolenia "
                                           "„może”");
    QTest::newRow("unknown summary line")
        << with("zestawienia_zbiorcze[0].pozycje[3].lp", QStringLiteral("9.9"))
        << QStringLiteral("zestawienia_zbiorcze[0].pozycje[3].lp: brak pozycji „9.9” "
                          "w zestawieniu zbiorczym");
    // Setting the second row's position to 1 repeats a position given earlier in the same list.
    QTest::newRow("fee row twice") << with("powietrze.tabela_b[0].oplaty[1].poz", 1)
                                   << QStringLiteral(
                                          "powietrze.tabela_b[0].oplaty[1].poz: ta pozycja występuje już "
                                          "wcześniej na tej liście");
    QTest::newRow("component twice") << with("skladowiska_odpadow[0].nieselektywnie[0].skladniki[1].kod",
                                             QStringLiteral("10 01 01"))
                                     << QStringLiteral(
                                            "skladowiska_odpadow[0].nieselektywnie[0].skladniki[1].kod: ta "
                                            "pozycja występuje już wcześniej na tej liście");
    QTest::newRow("no rate for the fuel")
        << with("powietrze.tabela_d[1].paliwo", QStringLiteral("nafta"))
        << QStringLiteral("powietrze.tabela_d[1].paliwo: brak stawki paliwa „nafta” "
                          "dla tego silnika w roku stawek 2012");
    // Refused by the module as the windows refuse it, late in the file: everything before goes too.
    QTest::newRow("negative mass") << with("skladowiska_odpadow[0].wydobyte[0].masa_wydobyta", -1)
                                   << QStringLiteral(
                                          "skladowiska_odpadow[0].wydobyte[0]: Masa wydobyta nie może być "
                                          "ujemna.");
    // Just over the 100 % bound.
    QTest::newRow("efficiency over 100 %")
        << with("powietrze.tabela_b[0].oplaty[1].skutecznosc", 100.5)
        << QStringLiteral("powietrze.tabela_b[0].oplaty[1]: Skuteczność redukcji emisji "
                          "musi mieścić się w przedziale od 0 do 100 %.");
    QTest::newRow("bad sewage code")
        << with("odbiorniki_sciekow[0].kody[0].kod", QStringLiteral("x"))
        << QStringLiteral("odbiorniki_sciekow[0].kody[0]: Kod rodzaju ścieku może być tylko: "
                          "a, b, c, rł, rwś.");
    QTest::newRow("substance twice") << with("powietrze.tabela_a[0].zrodla[0].substancje[1].kod", 1)
                                     << QStringLiteral(
                                            "powietrze.tabela_a[0].zrodla[0].substancje[1]: Opłata o takim "
                                            "kluczu już istnieje.");
}

// Every bad file must return its exact message and no statement key, leave every table's row count
// as it was, and leave no transaction open.
void TestStatementFile::badFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const QMap<QString, int> before = RowCounts(cn());
    const StatementImportResult result = ImportStatement(cn(), file);
    QCOMPARE(result.error, message);
    QCOMPARE(result.zId, 0);
    QCOMPARE(RowCounts(cn()), before);
    QVERIFY(!cn().inTransaction());
}

// Inputs that are not statement files: nothing at all, JSON null, a top-level array, binary bytes,
// very deep nesting, and valid JSON whose members have the wrong types.
void TestStatementFile::readerAnswersAnyBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("array") << QByteArray("[1, 2]");
    // The length is given because the literal starts with a NUL byte; without it the array would
    // be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\"a\"", 7);
    // 100000 opening brackets with no closing ones; the reader must answer with an error here too,
    // not crash.
    QTest::newRow("deep") << QByteArray(100000, '[');
    QTest::newRow("version as text") << QByteArray(R"({"format": "ostoja-statement", "version": "1"})");
    QTest::newRow("statement as a list")
        << QByteArray(R"({"format": "ostoja-statement", "version": 1, "zestawienie": [], "podmiot": {}})");
    QTest::newRow("items not objects") << QByteArray(
        R"({"format": "ostoja-statement", "version": 1, "zestawienie": {"rok": 2012, "polrocze": "I półrocze",
            "rok_stawek": 2012}, "podmiot": {"nazwa": "A", "gmina": "2466011"}, "ujecia_wody": [1]})");
}

void TestStatementFile::readerAnswersAnyBytes() {
    QFETCH(QByteArray, bytes);
    // Only the reader runs here, with no database, so each case tests parsing and shape checks
    // alone.
    const StatementFileRead read = ReadStatementFile(bytes);
    QVERIFY(!read.ok());
    QVERIFY(!read.error.isEmpty());
}

// Drives the separate admin tool on a copy of the example next to the database, and closes the
// test's connection before each run of the tool; cn() opens it again when the test needs it.
void TestStatementFile::adminCommands() {
    const QString file = db_->folder() + QStringLiteral("zestawienie.json");
    QFile::copy(ExamplePath(), file);
    db_->disconnect();
    // Runs the tool, waits up to two minutes, optionally keeps its standard output and error, and
    // returns its exit code.
    auto admin = [](const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(OSTOJA_ADMIN_PATH), args);
        p.waitForFinished(120000);
        if (out)
            *out = p.readAllStandardOutput();
        if (err)
            *err = p.readAllStandardError();
        return p.exitCode();
    };
    QByteArray out, err;
    // A check of the unchanged example prints "Brak różnic." and exits 0.
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("import"), db_->path(), file,
                    QStringLiteral("--check")},
                   &out),
             0);
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("Brak różnic.\n"));
    // A real import prints only the new statement's key on standard output.
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("import"), db_->path(), file}, &out), 0);
    const QString key = QString::fromUtf8(out).trimmed();
    QVERIFY(key.toInt() > 0);
    // The list command prints one tab-separated line per statement, starting with that key.
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("list"), db_->path()}, &out), 0);
    QCOMPARE(QString::fromUtf8(out),
             key + QStringLiteral("\t2012\tI półrocze\t2012\tHuta „Łabędy” S.A.\tw przygotowaniu\n"));
    const QString exported = db_->folder() + QStringLiteral("wynik.json");
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("export"), db_->path(), key,
                    QStringLiteral("--out"), exported}),
             0);
    QFile written(exported);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The exported file must equal the example byte for byte.
    QCOMPARE(written.readAll(), ReadExample());
    // The same file again: the entity has a statement for that half-year.
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("import"), db_->path(), file}, &out, &err),
             1);
    QCOMPARE(QString::fromUtf8(err),
             QStringLiteral("zestawienie: Zestawienie o takim kluczu już istnieje.\n"));
    // A changed fee: listed, exit 1.
    QFile changed(file);
    QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write(WithValue(ReadExample(), QStringLiteral("powietrze.tabela_d[0].kwota"), 1));
    changed.close();
    // The statements are deleted first, so the earlier import cannot stand in the way and the
    // check can only report the changed amount.
    cn().execute(QStringLiteral("DELETE FROM zestawienia"));
    db_->disconnect();
    QCOMPARE(admin({QStringLiteral("statement"), QStringLiteral("import"), db_->path(), file,
                    QStringLiteral("--check")},
                   &out),
             1);
    // A check that finds a difference exits 1 and prints it with the path, the file's value
    // formatted to two decimals, and the computed amount.
    QVERIFY2(QString::fromUtf8(out).startsWith(
                 QStringLiteral("powietrze.tabela_d[0].kwota: w pliku 1.00, obliczono ")),
             out.constData());
}

QTEST_GUILESS_MAIN(TestStatementFile)
#include "tst_StatementFile.moc"
