// Values the database cannot hold, typed or imported into a row: a character outside Windows-1250,
// a text longer than its column, a number beyond what its column stores. Each is refused with the
// program's Polish message, nothing is written and the row stays in editing for the user to correct.
// The driver would store a number beyond its column as a wrapped (wrong) value without a word, so
// that check is the data layer's own; the engine's refusals are worded the same way.

#include "forms/DataHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Columns of each kind the checks cover: a short VARCHAR and a CHAR, DECIMALs of several
// precisions and scales, INTEGER and SMALLINT. Every column but the key may be NULL.
const char* const kSchema = R"(
CREATE TABLE wartosci (
  w_id INTEGER NOT NULL PRIMARY KEY,
  w_nazwa VARCHAR(5),
  w_znak CHAR(3),
  w_kwota9 DECIMAL(9,2),
  w_kwota DECIMAL(18,2),
  w_ilosc DECIMAL(18,6),
  w_wsp DECIMAL(5,2),
  w_liczba INTEGER,
  w_mala SMALLINT
);
)";

// Only w_nazwa and w_kwota9 get labels, so messages call them Nazwa and Kwota. Other fields are
// named by their column, as the w_znak row shows.
void SetUp(Query& q) {
    q.setSql(
        QStringLiteral("SELECT w_id, w_nazwa, w_znak, w_kwota9, w_kwota, w_ilosc, w_wsp, w_liczba, w_mala "
                       "FROM wartosci ORDER BY w_id"));
    q.setInsertSql(QStringLiteral(
        "INSERT INTO wartosci (w_id, w_nazwa, w_znak, w_kwota9, w_kwota, w_ilosc, w_wsp, w_liczba, w_mala) "
        "VALUES (:w_id, :w_nazwa, :w_znak, :w_kwota9, :w_kwota, :w_ilosc, :w_wsp, :w_liczba, :w_mala)"));
    q.field(QStringLiteral("w_nazwa")).setLabel(QStringLiteral("Nazwa"));
    q.field(QStringLiteral("w_kwota9")).setLabel(QStringLiteral("Kwota"));
    WireRecordErrors(q, QStringLiteral("Wartości"), QStringLiteral("Wartość"));
}

} // namespace

class TestStorableValues : public QObject {
    Q_OBJECT
private slots:
    void refusedWithTheRowInEditing_data();
    void refusedWithTheRowInEditing();
    void engineRefusalsInPolish_data();
    void engineRefusalsInPolish();
};

void TestStorableValues::refusedWithTheRowInEditing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // An empty message means the value must be stored and read back as the stored column says.
    QTest::addColumn<QString>("message"); // empty: stored; otherwise the start of the message
    QTest::addColumn<QString>("stored");  // as read back, when stored

    // This row alone is matched against the scripted message log, whose entries join kind, title
    // and text with bars. The text names the field by its label and gives the refused character.
    const QString win1250 = QStringLiteral("error|Błąd zapisu do bazy danych|Pole „Nazwa” zawiera znak „☃”");
    // All of these Polish letters exist in Windows-1250, so they are stored and read back
    // unchanged.
    QTest::newRow("Polish letters fit") << "w_nazwa"
                                        << "żółć"
                                        << ""
                                        << "żółć";
    QTest::newRow("a snowman does not") << "w_nazwa"
                                        << "a☃" << win1250 << "";
    // Length is counted in characters: Łódź! with its two Polish letters still fits VARCHAR(5),
    // and one more mark is refused.
    QTest::newRow("five characters fit") << "w_nazwa"
                                         << "Łódź!"
                                         << ""
                                         << "Łódź!";
    QTest::newRow("six do not") << "w_nazwa"
                                << "Łódź!!"
                                << "Tekst jest dłuższy, niż pozwala pole w bazie danych.\n"
                                   "Pole „Nazwa” może mieć najwyżej 5 znaków (wpisano 6)."
                                << "";
    // w_znak has no label, so its message names the column itself.
    QTest::newRow("CHAR(3) with four") << "w_znak"
                                       << "abcd"
                                       << "Tekst jest dłuższy, niż pozwala pole w bazie danych.\n"
                                          "Pole „w_znak” może mieć najwyżej 3 znaków (wpisano 4)."
                                       << "";
    // The text is typed with a decimal comma; read back, it is a double printed with a point. One
    // hundredth more is refused, with a message giving the open range from -21 474 836,48 to 21
    // 474 836,48.
    QTest::newRow("DECIMAL(9,2) at its top") << "w_kwota9"
                                             << "21474836,47"
                                             << ""
                                             << "21474836.47";
    QTest::newRow("DECIMAL(9,2) above")
        << "w_kwota9"
        << "21474836,48"
        << "Liczba 21 474 836,48 nie mieści się w polu „Kwota”: pole przyjmuje "
           "liczby większe od -21 474 836,48 i mniejsze od 21 474 836,48."
        << "";
    QTest::newRow("DECIMAL(9,2) far below") << "w_kwota9"
                                            << "-100000000"
                                            << "Liczba -100 000 000 nie mieści się w polu „Kwota”"
                                            << "";
    // DECIMAL(5,2) shares the four-byte range of DECIMAL(9,2), as the row name states, so 1000000
    // is stored although it has more than five digits.
    QTest::newRow("DECIMAL(5,2) is stored in four bytes") << "w_wsp"
                                                          << "1000000"
                                                          << ""
                                                          << "1000000.00";
    QTest::newRow("DECIMAL(18,2) a large amount") << "w_kwota"
                                                  << "123456789012,34"
                                                  << ""
                                                  << "123456789012.34";
    // Scaled by 100, 10^17 becomes 10^19, past what eight bytes hold. In the DECIMAL(18,6) row,
    // 10^13 scaled by 10^6 reaches the same 10^19.
    QTest::newRow("DECIMAL(18,2) beyond eight bytes") << "w_kwota"
                                                      << "100000000000000000"
                                                      << "Liczba 100 000 000 000 000 000 nie mieści się"
                                                      << "";
    QTest::newRow("DECIMAL(18,6) beyond eight bytes") << "w_ilosc"
                                                      << "10000000000000"
                                                      << "Liczba 10 000 000 000 000 nie mieści się"
                                                      << "";
    // 2147483647 is the largest 32-bit signed value, so one more is refused. SMALLINT refuses
    // 40000 the same way.
    QTest::newRow("INTEGER above") << "w_liczba"
                                   << "2147483648"
                                   << "Liczba 2 147 483 648 nie mieści się"
                                   << "";
    QTest::newRow("INTEGER at its top") << "w_liczba"
                                        << "2147483647"
                                        << ""
                                        << "2147483647";
    QTest::newRow("SMALLINT above") << "w_mala"
                                    << "40000"
                                    << "Liczba 40 000 nie mieści się"
                                    << "";
}

void TestStorableValues::refusedWithTheRowInEditing() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    // Each row gets a fresh database, so the row count checks start from an empty table. setText
    // feeds the value as typed text, the way an edit would.
    TestDatabase db;
    db.create(QString::fromUtf8(kSchema));
    ScopedScriptedMessages messages;
    Query q(db.connection());
    SetUp(q);
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("w_id")).setValue(1);
    q.fieldByName(field).setText(typed);

    // After WireRecordErrors, a refusal surfaces in one of two ways: as OperationAborted, with its
    // text in the scripted message log, or as a DataError carrying its own message. Either way it
    // ends up in refusal.
    QString refusal;
    try {
        q.post();
    } catch (const OperationAborted&) {
        refusal = messages.log().join(QLatin1Char('\n'));
    } catch (const DataError& e) {
        refusal = e.message();
    }
    if (message.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        const QVariant read =
            db.connection().selectValue(QStringLiteral("SELECT %1 FROM wartosci").arg(field));
        // Numeric columns come back as doubles and are printed with two decimals. Text and INTEGER
        // values are compared as their strings.
        QCOMPARE(read.typeId() == QMetaType::Double ? QString::number(read.toDouble(), 'f', 2)
                                                    : read.toString(),
                 stored);
        return;
    }
    // Only the start of the message is compared. The row must stay editing, with the typed text
    // kept, and nothing may have reached the table.
    QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
    QVERIFY(q.isEditing());
    QCOMPARE(q.fieldByName(field).text().isEmpty(), false);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM wartosci")), 0);
    // Corrected, the same row is saved.
    q.fieldByName(field).setText(field == QLatin1String("w_nazwa") || field == QLatin1String("w_znak")
                                     ? QStringLiteral("ok")
                                     : QStringLiteral("1"));
    q.post();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM wartosci")), 1);
}

// These statements go straight to the engine, past the data layer's own checks. Each message
// starts with a Polish sentence and then the engine's details.
void TestStorableValues::engineRefusalsInPolish_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("text too long")
        << "INSERT INTO wartosci (w_id, w_nazwa) VALUES (1, 'abcdefgh')"
        << "Tekst jest dłuższy, niż pozwala pole w bazie danych.\nSzczegóły błędu:\n";
    // Row 2 holds 100, and multiplied by 10^8 it no longer fits DECIMAL(9,2).
    QTest::newRow("number too large") << "UPDATE wartosci SET w_kwota9 = w_kwota9 * 100000000"
                                      << "Liczba jest za duża dla pola w bazie danych.\nSzczegóły błędu:\n";
    QTest::newRow("literal beyond the column")
        << "INSERT INTO wartosci (w_id, w_mala) VALUES (3, 40000)"
        << "Liczba jest za duża dla pola w bazie danych.\nSzczegóły błędu:\n";
}

void TestStorableValues::engineRefusalsInPolish() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDatabase db;
    db.create(QString::fromUtf8(kSchema));
    db.connection().execute(QStringLiteral("INSERT INTO wartosci (w_id, w_kwota9) VALUES (2, 100)"));
    try {
        db.connection().run(sql);
        QFAIL("the engine accepted it");
    } catch (const DataError& e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        // All three refusals, the numeric ones included, are expected under the same
        // SqlCode::StringTruncation.
        QCOMPARE(e.sqlCode(), SqlCode::StringTruncation);
    }
}

QTEST_GUILESS_MAIN(TestStorableValues)
#include "tst_StorableValues.moc"
