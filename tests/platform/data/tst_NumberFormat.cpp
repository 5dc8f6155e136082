// Numbers shown and typed the Polish way: decimal comma, a blank between thousands, the decimals of
// each display format.

#include "platform/data/NumberFormat.h"

#include <QtTest>

// QtTest runs each private slot as a test. A slot with a _data twin runs once for each row the
// twin adds, and it reads that row's columns by name with QFETCH.
class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void parses_data();
    void parses();
};

// The format string carries two cues. The zeros after the point fix how many decimals are shown,
// and a trailing comma turns on a blank between groups of thousands. For example, 1234.56 with
// "0.00," gives 1 234,56, while 1234.5 with "0.00" gives 1234,50.
void TestNumberFormat::formats_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amount with thousands") << 1234.56 << "0.00,"
                                           << "1 234,56";
    QTest::newRow("millions") << 1234567.5 << "0.00,"
                              << "1 234 567,50";
    QTest::newRow("below a thousand") << 999.0 << "0.00,"
                                      << "999,00";
    QTest::newRow("no thousands without the comma") << 1234.5 << "0.00"
                                                    << "1234,50";
    QTest::newRow("three decimals") << 0.012 << "0.000"
                                    << "0,012";
    QTest::newRow("four decimals") << 0.0123 << "0.0000"
                                   << "0,0123";
    QTest::newRow("five decimals") << 0.30000 << "0.00000"
                                   << "0,30000";
    // 0.125 is exact in binary, so this is a true tie, and the formatter sends it up to 0,13.
    QTest::newRow("rounded half up") << 0.125 << "0.00"
                                     << "0,13";
    QTest::newRow("rate with thousands and three decimals") << 1234.5 << "0.000,"
                                                            << "1 234,500";
    // A hash shows a decimal only when it is not zero, so 2.5 keeps one decimal and 3.0 keeps
    // none.
    QTest::newRow("hashes drop trailing zeros") << 2.5 << "#,##0.##"
                                                << "2,5";
    QTest::newRow("hashes whole") << 3.0 << "0.##"
                                  << "3";
    QTest::newRow("negative") << -1234.5 << "0.00,"
                              << "-1 234,50";
    // A value that rounds to zero loses its sign: -0.001 shows 0,00, not -0,00.
    QTest::newRow("negative rounding to zero") << -0.001 << "0.00"
                                               << "0,00";
    QTest::newRow("zero") << 0.0 << "0.00,"
                          << "0,00";
    QTest::newRow("whole number format") << 1500.4 << "0,"
                                         << "1 500";
}

void TestNumberFormat::formats() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(value, format), expected);
}

// Parsing takes either a comma or a point as the decimal mark. It drops ordinary and no-break
// blanks, both between groups and around the number. It refuses empty text, stray letters, a
// second comma and the words nan and inf.
void TestNumberFormat::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "0,01234" << true << 0.01234;
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("thousands blank") << "1 234,56" << true << 1234.56;
    QTest::newRow("no-break blank") << QString("1\u00A0234,5") << true << 1234.5;
    QTest::newRow("surrounding blanks") << "  7 " << true << 7.0;
    QTest::newRow("negative") << "-0,5" << true << -0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("two commas") << "1,234,5" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    // Found by fuzzing: an exponent that takes the digits beyond what the program computes with.
    QTest::newRow("beyond the range") << "99164192390000000017916419230e12" << false << 0.0;
}

void TestNumberFormat::parses() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // parsed is compared only when parsing succeeds, so the value column of a refused row is never
    // checked.
    double parsed = 0;
    QCOMPARE(ParseNumber(text, &parsed), ok);
    if (ok)
        QCOMPARE(parsed, value);
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_NumberFormat.moc"
