// ostoja-admin rates: the rates of 2012 exported and imported as a new year; a table of spoilt
// folders, each refused with its file, line and reason, exit code 1 and the database unchanged; the
// words that are not a command.

#include "support/Processes.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Shorthand for UTF-8 literals, which the Polish file names and messages need.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// An unreadable or missing file reads as an empty string.
QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Truncate keeps a shorter text from leaving the old file's tail behind; a file that cannot be
// opened is left as it was, without notice.
void Write(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

// The file's text with the first occurrence of `from` replaced.
void Replace(const QString& path, const QString& from, const QString& to) {
    // Only the first occurrence changes. If the text is absent, QVERIFY2 records the failure and
    // returns from this helper only, and the calling test goes on.
    QString text = Read(path);
    const qsizetype at = text.indexOf(from);
    QVERIFY2(at >= 0, qPrintable(from));
    Write(path, text.replace(at, from.size(), to));
}

// The file without the line holding the text.
void RemoveLine(const QString& path, const QString& part) {
    // The exported files end lines with CRLF, so splitting on CRLF alone keeps each row whole.
    QStringList lines = Read(path).split(QStringLiteral("\r\n"));
    const qsizetype before = lines.size();
    lines.removeIf([&](const QString& line) { return line.contains(part); });
    // Exactly one line may match; if none or several contain the text, the test fails.
    QCOMPARE(lines.size(), before - 1);
    Write(path, lines.join(QStringLiteral("\r\n")));
}

// One spoilt-folder case: the data row name, a change made to a freshly exported folder, and the
// start of a line expected on stderr.
struct SpoiltFolder {
    const char* name;
    std::function<void(const QDir&)> spoil;
    const char* message; // a line of the error output
};

// The table is built once and shared by the data function and the test.
const QList<SpoiltFolder>& SpoiltFolders() {
    static const QList<SpoiltFolder> cases{
        {"missing file", [](const QDir& d) { QFile::remove(d.filePath(U("scieki_c.csv"))); },
         "scieki_c.csv: brak pliku w folderze"},
        {"duplicate code",
         [](const QDir& d) {
             const QString path = d.filePath(U("scieki_a.csv"));
             Write(path, Read(path) + Read(path).split(U("\r\n")).at(1) + U("\r\n"));
         },
         "scieki_a.csv, wiersz 7: powtórzony klucz: „Kod” „BZT5” (po raz pierwszy w wierszu 2)"},
        {"rate with commas",
         [](const QDir& d) { Replace(d.filePath(U("tabela_b.csv")), U(",5.46,"), U(",\"1,2,3\",")); },
         "tabela_b.csv, wiersz 2: „1,2,3” w kolumnie „Stawka” nie jest liczbą (część dziesiętną oddziela "
         "kropka, "
         "bez odstępów tysięcy)"},
        {"negative rate",
         [](const QDir& d) {
             Replace(d.filePath(U("gazy_pyly.csv")), U("Dwutlenek siarki,0.49,"),
                     U("Dwutlenek siarki,-0.49,"));
         },
         "gazy_pyly.csv, wiersz 23: stawka „-0.49” w kolumnie „Stawka” jest ujemna"},
        {"too many decimals",
         [](const QDir& d) { Replace(d.filePath(U("pobor_wody.csv")), U(",0.062,"), U(",0.06201,")); },
         "pobor_wody.csv, wiersz 2: stawka „0.06201” w kolumnie „Stawka” ma 5 miejsc po kropce, a kolumna "
         "mieści 4"},
        {"waste type without its subgroup",
         [](const QDir& d) { RemoveLine(d.filePath(U("odpady.csv")), U("2,01 01,")); },
         "odpady.csv, wiersz 3: rodzaj odpadu „01 01 01” nie ma swojej podgrupy „01 01”"},
        {"waste code of no level",
         [](const QDir& d) { Replace(d.filePath(U("odpady.csv")), U(",01 01 01,"), U(",01 01*,")); },
         "odpady.csv, wiersz 4: kod „01 01*” nie ma postaci grupy „01”, podgrupy „01 01” ani rodzaju odpadu "
         "„01 01 "
         "01” (z gwiazdką na końcu dla odpadu niebezpiecznego)"},
        {"missing fee-rule code",
         [](const QDir& d) { RemoveLine(d.filePath(U("scieki_c.csv")), U("TEMP_>35")); },
         "scieki_c.csv: brak wiersza o kodzie „TEMP_>35”, według którego są obliczane opłaty"},
        {"missing engine-fuel pair",
         [](const QDir& d) { RemoveLine(d.filePath(U("tabela_d.csv")), U("1992 r.,1,benzyna silnikowa,")); },
         "tabela_d.csv: brak wiersza dla pary: „Poz. silnika” 1, „Poz. paliwa” 1"},
        {"unknown fuel",
         [](const QDir& d) {
             // The leading CRLF anchors the match to the start of a row, so only a row beginning
             // with "olej," changes, not one where the word appears later.
             Replace(d.filePath(U("tabela_c.csv")), U("\r\nolej,1,"), U("\r\nolej lekki,1,"));
         },
         "tabela_c.csv, wiersz 12: „olej lekki” z kolumny „Paliwo” nie występuje w słowniku (paliwa_kotlow)"},
        {"renamed column",
         [](const QDir& d) {
             Replace(d.filePath(U("scieki_d.csv")), U("Rodzaj terenu,Stawka,"), U("Rodzaj terenu,Kwota,"));
         },
         "scieki_d.csv, wiersz 1: brak kolumny „Stawka”"},
        {"unclosed quote",
         [](const QDir& d) { Replace(d.filePath(U("tabela_b.csv")), U("\r\n3,"), U("\r\n\"3,")); },
         "tabela_b.csv, wiersz 4: cudzysłów otwarty w tym wierszu nie został zamknięty"},
    };
    return cases;
}

} // namespace

// Each test starts from a fresh version-7 database made in init and freed in cleanup; exported
// folders go to dir_.
class TestRatesCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportThenImportAsNewYear();
    void spoiltFolderChangesNothing_data();
    void spoiltFolderChangesNothing();
    void wrongWords_data();
    void wrongWords();

private:
    // The years and the rows of every rate table, to tell that nothing was written.
    QString fingerprint();
    void exportYear2012();

    std::unique_ptr<TestDatabase> db_;
    QTemporaryDir dir_;
};

void TestRatesCommands::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    // Disconnecting leaves the file free for the ostoja-admin child process.
    db_->disconnect();
}

void TestRatesCommands::cleanup() {
    db_.reset();
}

// The years, each as id:name:rok_f_st_op, followed by the row counts of ten rate tables, joined
// with "|". The connection is closed at the end so the following command can open the file.
QString TestRatesCommands::fingerprint() {
    QStringList parts;
    Connection& cn = db_->connection();
    parts << cn.selectValue(U("SELECT LIST(rok_id || ':' || rok_nazwa || ':' || rok_f_st_op, ',') FROM lata"))
                 .toString();
    for (const char* t : {"so_tabela_g", "stawki_tb", "stawki_tc", "stawki_silnik_paliwo", "stawki_pw",
                          "so_tabela_a", "so_tabela_b", "so_tabela_c", "so_tabela_d", "so_tabela_l"})
        parts << cn.selectValue(U("SELECT COUNT(*) FROM %1").arg(U(t))).toString();
    db_->disconnect();
    return parts.join(QLatin1Char('|'));
}

void TestRatesCommands::exportYear2012() {
    const ProcessRun run = RunAdmin({U("rates"), U("export"), db_->path(), U("2012"), dir_.path()});
    QCOMPARE(run.exitCode, 0);
    // The export must report 1359 rows and the folder path with native separators; the import in
    // exportThenImportAsNewYear reports the same count.
    QCOMPARE(run.out.trimmed(), U("Zapisano stawki roku 2012 do folderu %1 (wierszy: 1359).")
                                    .arg(QDir::toNativeSeparators(dir_.path())));
}

void TestRatesCommands::exportThenImportAsNewYear() {
    exportYear2012();
    const ProcessRun run =
        RunAdmin({U("rates"), U("import"), db_->path(), U("2013"), dir_.path(), U("--new")});
    // stderr is compared first, so a failed import shows its message before the exit code is
    // checked.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.trimmed(), U("Wczytano stawki roku 2013 (wierszy: 1359)."));
    // With --new, a 2013 year is added with rok_f_st_op set to 1, and so_tabela_l gains 1054 rows
    // for it.
    QCOMPARE(db_->scalar(U("SELECT COUNT(*) FROM lata WHERE rok_nazwa = 2013 AND rok_f_st_op = 1")), 1);
    QCOMPARE(
        db_->scalar(U("SELECT COUNT(*) FROM so_tabela_l WHERE sotl_rok_id = (SELECT rok_id FROM lata WHERE "
                      "rok_nazwa = 2013)")),
        1054);
}

void TestRatesCommands::spoiltFolderChangesNothing_data() {
    QTest::addColumn<int>("index");
    // A row carries only its index into SpoiltFolders(), and the case's name becomes the row name.
    for (int i = 0; i < SpoiltFolders().size(); ++i)
        QTest::newRow(SpoiltFolders().at(i).name) << i;
}

void TestRatesCommands::spoiltFolderChangesNothing() {
    QFETCH(int, index);
    const SpoiltFolder& c = SpoiltFolders().at(index);
    exportYear2012();
    c.spoil(QDir(dir_.path()));
    // The fingerprint is taken after spoiling and before the import, so any change to the database
    // would show in the final comparison.
    const QString before = fingerprint();
    const ProcessRun run =
        RunAdmin({U("rates"), U("import"), db_->path(), U("2013"), dir_.path(), U("--new")});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString expected = U(c.message);
    // startsWith lets the command add text after the expected message on the same line.
    QVERIFY2(
        std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(expected); }),
        qPrintable(run.err));
    // The closing notice must be the last stderr line, after every reported fault.
    QCOMPARE(lines.last(), U("Nic nie zostało zapisane."));
    QCOMPARE(run.out, QString());
    QCOMPARE(fingerprint(), before);
}

// Usage faults expect exit code 2, and a missing database expects 1. The whole trimmed stderr must
// equal the message, which is stricter than the contains check in the print tests.
void TestRatesCommands::wrongWords_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder")
        << QStringList{U("rates"), U("export"), U("DB"), U("2012")} << 2
        << U("Użycie: ostoja-admin rates export BAZA ROK FOLDER albo ostoja-admin rates import "
             "BAZA ROK FOLDER [--new]");
    // "12" has two digits, and only a four-digit year is accepted.
    QTest::newRow("year") << QStringList{U("rates"), U("import"), U("DB"), U("12"), U("dir")} << 2
                          << U("Rok musi być liczbą czterocyfrową: 12");
    QTest::newRow("--new on export") << QStringList{U("rates"), U("export"), U("DB"),
                                                    U("2012"),  U("dir"),    U("--new")}
                                     << 2 << U("Opcja --new dotyczy tylko wczytywania stawek (import).");
    QTest::newRow("no database") << QStringList{U("rates"), U("export"), U("/nie/ma/bazy.fdb"), U("2012"),
                                                U("dir")}
                                 << 1 << U("Nie odnaleziono pliku bazy danych: /nie/ma/bazy.fdb");
}

void TestRatesCommands::wrongWords() {
    QFETCH(QStringList, words);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const ProcessRun run = RunAdmin(words);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err.trimmed(), message);
}

// Builds no GUI application object, unlike the print test, which writes its own main().
QTEST_GUILESS_MAIN(TestRatesCommands)
#include "tst_RatesCommands.moc"
