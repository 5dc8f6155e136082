// ostoja-admin print: every printout of a statement that has data as a PDF file named after the
// printout and its place, the files listed; usage faults, a missing database or statement; an
// existing file never replaced without --replace (and then nothing written at all); the bytes those
// of the preview's export apart from the creation date.

#include "air/PrtAir.h"
#include "platform/report/GoldenText.h"
#include "platform/report/ReportRenderer.h"
#include "print/AirPrintFixture.h"
#include "support/Processes.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing printout fails the isEmpty
// and equality checks instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document without its creation date.
QByteArray WithoutDate(QByteArray pdf) {
    // The pattern takes the whole /CreationDate entry, from "(D:" up to the first closing
    // parenthesis; being static, it is compiled once for all calls.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    // The Latin-1 round trip maps each byte to one character and back, so the binary parts of the
    // PDF come out unchanged apart from the removed entry.
    return QString::fromLatin1(pdf).replace(date, QString()).toLatin1();
}

} // namespace

// The tests run ostoja-admin as a separate process on the fixture's database file, and each slot
// writes into its own subfolder of dir_ so that no slot sees another's files.
class TestPrintCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f_.tearDown(); }

    void usageFaults_data();
    void usageFaults();
    void missingDatabaseOrStatement();
    void writesEveryPrintoutWithData();
    void neverReplacesSilently();
    void sameBytesAsThePreviewExport();

private:
    // The command words, with extras appended last; for example, args(out, {"--replace"}) gives
    // print, the database path, the statement number, --out, out and --replace.
    QStringList args(const QString& out, const QStringList& more = {}) const {
        return QStringList{QStringLiteral("print"), db_, QString::number(zId_), QStringLiteral("--out"),
                           out} +
               more;
    }
    AirPrintFixture f_;
    QString db_;
    // Copied from the fixture in initTestCase, before the fixture releases its data, so that later
    // slots can still use it.
    int zId_ = 0;
    QTemporaryDir dir_;
};

void TestPrintCommand::initTestCase() {
    f_.setUp();
    f_.fill();
    // Both values are read while the fixture still holds its connection; the lines below then
    // release the air pointer, the data module and the connection, in that order.
    zId_ = f_.zId;
    db_ = f_.db().path();
    // The embedded engine opens a database file for one program at a time.
    f_.air = nullptr;
    f_.dm.reset();
    f_.db().disconnect();
}

// Each row holds command words that cannot be run and the text expected on stderr; all of them end
// with exit code 2. In "unknown option", --force takes the place of --out.
void TestPrintCommand::usageFaults_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("message");
    QTest::newRow("no statement") << QStringList{QStringLiteral("print"), QStringLiteral("db.fdb")}
                                  << QStringLiteral("Podaj ścieżkę bazy danych i numer zestawienia.");
    QTest::newRow("no folder") << QStringList{QStringLiteral("print"), QStringLiteral("db.fdb"),
                                              QStringLiteral("5")}
                               << QStringLiteral("Podaj katalog na pliki PDF (--out KATALOG).");
    QTest::newRow("not a number") << QStringList{QStringLiteral("print"), QStringLiteral("db.fdb"),
                                                 QStringLiteral("x5"), QStringLiteral("--out"),
                                                 QStringLiteral("d")}
                                  << QStringLiteral(
                                         "Numer zestawienia musi być liczbą całkowitą większą od zera: x5");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("print"), QStringLiteral("db.fdb"),
                                                   QStringLiteral("5"), QStringLiteral("--force"),
                                                   QStringLiteral("d")}
                                    << QStringLiteral("Nieznana opcja: --force");
    QTest::newRow("option without value") << QStringList{QStringLiteral("print"), QStringLiteral("db.fdb"),
                                                         QStringLiteral("5"), QStringLiteral("--out")}
                                          << QStringLiteral("Brak wartości opcji --out.");
}

// Exit code 2 separates usage faults from the data faults below, which end with 1; an empty stdout
// means no file was listed.
void TestPrintCommand::usageFaults() {
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    const ProcessRun r = RunAdmin(words);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

// Three faults are checked in turn. The first is a database file that does not exist (exit 1). The
// second is an existing database with statement number zId_ + 100, which the fixture did not make
// (exit 1). The third is voivodeship code 99, reported as a usage fault (exit 2). All three use
// one out folder, and the last check shows that none of them created it.
void TestPrintCommand::missingDatabaseOrStatement() {
    const QString out = dir_.filePath(QStringLiteral("none"));
    ProcessRun r = RunAdmin({QStringLiteral("print"), dir_.filePath(QStringLiteral("brak.fdb")),
                             QStringLiteral("1"), QStringLiteral("--out"), out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Nie odnaleziono pliku bazy danych")), qPrintable(r.err));
    r = RunAdmin({QStringLiteral("print"), db_, QString::number(zId_ + 100), QStringLiteral("--out"), out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Nie ma zestawienia o numerze %1.").arg(zId_ + 100)),
             qPrintable(r.err));
    r = RunAdmin(args(out, {QStringLiteral("--voivodeship"), QStringLiteral("99")}));
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("Nie ma województwa o kodzie TERYT 99.")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out));
}

void TestPrintCommand::writesEveryPrintoutWithData() {
    const QString out = dir_.filePath(QStringLiteral("wszystkie"));
    const ProcessRun r = RunAdmin(args(out));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Each line of stdout is one written path, so the count must match the files in the folder,
    // and every listed path must exist.
    const QStringList listed = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    QCOMPARE(listed.size(), files.size());
    for (const QString& path : listed)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    for (const QString& name :
         {QStringLiteral("Załącznik 2 - łódzkie.pdf"), QStringLiteral("Tabela A - Nagłówek.pdf"),
          QStringLiteral("Tabela A - Charakterystyka paliw - ul. Zduńska 5, Łowicz.pdf"),
          QStringLiteral(
              "Tabela A - Opłaty dla źródła powst. substancji - ul. Zduńska 5, Łowicz - Kocioł K-1.pdf"),
          QStringLiteral(
              "Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych gminach.pdf"),
          QStringLiteral("Wydruk Tabeli B - Stacja paliw, ul. Zduńska 9, Łowicz.pdf"),
          QStringLiteral("Wydruk Tabeli C - Kotłownia, ul. Bolimowska 1, Łowicz.pdf"),
          QStringLiteral("Wydruk Tabeli D.pdf")})
        QVERIFY2(files.contains(name),
                 qPrintable(name + QStringLiteral("\n") + files.join(QLatin1Char('\n'))));
    // Installations without fuels print no fuel characteristics.
    QCOMPARE(files.filter(QStringLiteral("Charakterystyka paliw")).size(), 1);

    // A voivodeship without places: the statement-wide printouts only.
    const QString other = dir_.filePath(QStringLiteral("dolnoslaskie"));
    // In the fixture, code 02 has no places, so the place-bound printouts drop out; the three
    // remaining files are compared sorted by name.
    const ProcessRun m = RunAdmin(args(other, {QStringLiteral("--voivodeship"), QStringLiteral("02")}));
    QVERIFY2(m.exitCode == 0, qPrintable(m.err));
    QCOMPARE(
        QDir(other).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("Tabela A - Nagłówek.pdf"),
                     QStringLiteral("Tabela A - Suma opłat za wprowadzanie gazów lub pyłów w poszczególnych "
                                    "gminach.pdf"),
                     QStringLiteral("Wydruk Tabeli D.pdf")}));
}

// The steps run in order. The first run fills the folder. One file is then deleted and another is
// overwritten with "moje". The second run, without --replace, must stop on the existing header and
// write nothing, so the deleted file stays missing. The third run, with --replace, rewrites the
// header and brings back the deleted file.
void TestPrintCommand::neverReplacesSilently() {
    const QString out = dir_.filePath(QStringLiteral("powtorka"));
    QCOMPARE(RunAdmin(args(out)).exitCode, 0);
    const QString header = QDir(out).filePath(QStringLiteral("Tabela A - Nagłówek.pdf"));
    const QString removed = QDir(out).filePath(QStringLiteral("Wydruk Tabeli D.pdf"));
    QFile::remove(removed);
    {
        QFile f(header);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("moje");
    }
    const ProcessRun again = RunAdmin(args(out));
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("Plik już istnieje: ") + header), qPrintable(again.err));
    QVERIFY(again.err.contains(QStringLiteral("--replace")));
    QCOMPARE(ReadAll(header), QByteArray("moje"));
    QVERIFY(!QFileInfo::exists(removed)); // nothing at all written
    const ProcessRun replaced = RunAdmin(args(out, {QStringLiteral("--replace")}));
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    // "%PDF" opens every PDF file, so the header now holds a real document instead of "moje".
    QVERIFY(ReadAll(header).startsWith("%PDF"));
    QVERIFY(QFileInfo::exists(removed));
}

// The Tabela B printout for place f_.ltbId is prepared in this process and exported by
// ReportToPdf. Its bytes are compared, without the creation date, with those the command wrote for
// the same place.
void TestPrintCommand::sameBytesAsThePreviewExport() {
    const QString out = dir_.filePath(QStringLiteral("bajty"));
    QCOMPARE(RunAdmin(args(out)).exitCode, 0);
    TprtTabelaB printout(f_.db().connection());
    printout.SetLokalizacja(f_.ltbId);
    PreparedReport report;
    QVERIFY(printout.Prepare(&report));
    const QByteArray written = ReadAll(
        QDir(out).filePath(QStringLiteral("Wydruk Tabeli B - Stacja paliw, ul. Zduńska 9, Łowicz.pdf")));
    QVERIFY(!written.isEmpty());
    QCOMPARE(WithoutDate(written), WithoutDate(ReportToPdf(report)));
    // Preparing the printout opened the fixture's connection, so it is closed again to leave the
    // file free for any child process.
    f_.db().disconnect();
}

// As the program's main(): the PDF bytes of this process are compared with those of ostoja-admin.
int main(int argc, char* argv[]) {
    // Called before the QGuiApplication is built, in the same order as the program's main(), so
    // that ReportToPdf here can match the command's bytes.
    UseDeterministicPdfOutput();
    QGuiApplication app(argc, argv);
    TestPrintCommand test;
    // Records this source's folder, which QFINDTESTDATA uses to resolve test data paths.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_PrintCommand.moc"
