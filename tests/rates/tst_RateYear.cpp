// Rate years without a new program: the rates of 2012 written to files and read back as a new year
// 2013 equal 2012 row for row, and so does a copy; statements of 2012 and 2013 compute the same fees
// in every family, while a rate changed in a file changes only the fees that use it; reading a folder
// into a year that already has rates updates its rows in place, and a row that fees still use is
// never lost.

#include "air/TdmfZestAir.h"
#include "platform/data/Query.h"
#include "rates/RateTables.h"
#include "rates/RateYear.h"
#include "statements/TdmfZest.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "waste/TdmfZestOdpady.h"
#include "water/SewageDischarge.h"
#include "water/WaterWithdrawal.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns a UTF-8 literal into a QString, because many names, file texts and expected messages here
// contain Polish letters.
QString N(const char* name) {
    return QString::fromUtf8(name);
}

// Replaces the first occurrence of a text in a file of the folder.
void Replace(const QString& path, const QString& from, const QString& to) {
    // QVERIFY inside a void helper returns only from the helper. A failure is still recorded, but
    // the calling test goes on with the file as it was.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    const qsizetype at = text.indexOf(from);
    QVERIFY2(at >= 0, qPrintable(from));
    // Only the first match at the found index is replaced, because QString::replace(from, to)
    // would change every occurrence. For example, in existingYearIsUpdatedInPlace, ",0.62,"
    // changes one rate in scieki_c.csv and leaves any later row with the same amount alone.
    text.replace(at, from.size(), to);
    // Truncate is needed because the new text can be shorter. When rowInUseIsNotLost replaces the
    // line of item 7 with nothing, the old tail of the file would otherwise remain.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Removes the line that begins with the text.
void RemoveLine(const QString& path, const QString& start) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The files are split on CRLF because that is the line ending the exported files use. The
    // lines lambda of exportedFiles splits the same way.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    f.close();
    const qsizetype before = lines.size();
    // Exactly one line may start with the text. A prefix matching none or several lines fails the
    // comparison below. For example, "67," matches the row numbered 67 but not the row numbered
    // 670.
    lines.removeIf([&](const QString& line) { return line.startsWith(start); });
    QCOMPARE(lines.size(), before - 1);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The lines are joined back with CRLF. The empty element left after a final line break is
    // kept, so the file still ends with a line break.
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
}

} // namespace

// The tests build a fresh database for each function and drive rate years through ExportRateYear,
// ImportRateYear and CopyRateYear. They then check the year rows, the folder files and the fees
// that statements compute with those rates.
class TestRateYear : public QObject {
    Q_OBJECT
private slots:
    // Each test gets its own database created at schema version 7 and its own scripted message
    // catcher. Rows inserted by one test never reach another.
    void init();
    // The message catcher is released before the database it may have logged against.
    void cleanup();

    void exportedFiles();
    void newYearEqualsTheOldRowForRow();
    void copyEqualsTheSourceRowForRow();
    void feesOfTheNewYear();
    void existingYearIsUpdatedInPlace();
    void rowInUseIsNotLost();

private:
    Connection& cn() { return db_->connection(); }
    int yearKey(int year) {
        return cn()
            .selectValue(QStringLiteral("SELECT rok_id FROM lata WHERE rok_nazwa = %1").arg(year))
            .toInt();
    }
    // Every column but the key and the year, of every row of the year in order: what "equal" means.
    QStringList rows(const RateTable& table, int year);
    // Every rate table must have rows in year a, which keeps the comparison from passing on two
    // empty sets. Year b must then match those rows in the same order.
    void compareYears(int a, int b);
    // One fee of each family computed in a new statement of the rate year.
    QMap<QString, QString> fees(int rateYearKey);

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
    // The folder lives as long as the test object, so every test function shares it. The tests
    // that read it export into it first.
    QTemporaryDir dir_;
    // Counts the calls to fees, so each call makes a new entity: 2001, then 2002, and so on.
    int entities_ = 0;
};

void TestRateYear::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    messages_ = std::make_unique<ScopedScriptedMessages>();
}

void TestRateYear::cleanup() {
    messages_.reset();
    db_.reset();
}

// The column list is read from the Firebird catalog in field-position order. Names there are
// stored uppercase and padded, which is why the query uses UPPER and TRIM and the loop lowercases
// each name.
QStringList TestRateYear::rows(const RateTable& table, int year) {
    QStringList columns;
    QSqlQuery c = cn().run(QStringLiteral("SELECT TRIM(rdb$field_name) FROM rdb$relation_fields WHERE "
                                          "rdb$relation_name = UPPER(?) ORDER BY rdb$field_position"),
                           {table.table});
    while (c.next()) {
        const QString name = c.value(0).toString().toLower();
        // The key and the year key are the only columns allowed to differ between two years, so
        // they are left out of what "equal" compares.
        if (name != table.prefix + N("_id") && name != table.prefix + N("_rok_id"))
            columns << name;
    }
    QStringList out;
    // Rows are ordered by their lp and then by key, so the same rows line up across years. A null
    // prints as <null> and so differs from an empty string; for example, a row might read
    // 1|benzyna|70.33|<null>.
    QSqlQuery q = cn().run(QStringLiteral("SELECT %1 FROM %2 WHERE %3_rok_id = ? ORDER BY %3_lp, %3_id")
                               .arg(columns.join(N(", ")), table.table, table.prefix),
                           {yearKey(year)});
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (q.value(i).isNull() ? N("<null>") : q.value(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

void TestRateYear::compareYears(int a, int b) {
    for (const RateTable& table : RateTables()) {
        const QStringList left = rows(table, a);
        QVERIFY2(!left.isEmpty(), qPrintable(table.table));
        QCOMPARE(rows(table, b), left);
    }
}

void TestRateYear::exportedFiles() {
    // The readme must name every table's file, each followed by " - ".
    const RateYearResult result = ExportRateYear(cn(), 2012, dir_.path());
    QVERIFY2(result.ok(), qPrintable(result.text()));
    // 67 + 7 + 19 + 192 + 5 + 5 + 2 + 3 + 5 + 1054
    QCOMPARE(result.rows, 1359);
    QFile readme(dir_.filePath(N(kRateReadme)));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const RateTable& table : RateTables())
        QVERIFY2(text.contains(table.file + N(" - ")), qPrintable(table.file));

    // SkipEmptyParts drops the empty piece after the last CRLF. A file's line count is therefore
    // its data rows plus one header, such as 192 + 1 = 193 for tabela_d.csv and 1054 + 1 = 1055
    // for odpady.csv.
    const auto lines = [this](const char* file) {
        QFile f(dir_.filePath(N(file)));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(N("\r\n"), Qt::SkipEmptyParts);
    };
    const QStringList d = lines("tabela_d.csv");
    QCOMPARE(d.size(), 193);
    QCOMPARE(d.at(0),
             N("Poz. silnika,Rodzaj silnika,Poz. paliwa,Rodzaj paliwa,Stawka,Zdefiniowana,Aktualny"));
    QVERIFY2(d.at(1).startsWith(N("1,")) && d.at(1).endsWith(N(",1,benzyna silnikowa,70.33,1,1")),
             qPrintable(d.at(1)));
    const QStringList w = lines("odpady.csv");
    QCOMPARE(w.size(), 1055);
    QCOMPARE(w.at(0), N("Lp.,Kod,Rodzaj odpadu,Stawka,Przypis,Aktualny"));
    QVERIFY(w.contains(QStringLiteral("7,01 03 04*,Odpady z przeróbki rud siarczkowych powodujące samoczynne "
                                      "zakwaszenie środowiska w czasie składowania,57.76,0,1")));
    // A rate with more decimals than grosze keeps them; a name with a comma is quoted.
    QVERIFY(
        lines("pobor_wody.csv")
            .contains(QStringLiteral("woda podziemna,1,kod a,0.062,zaopatrzenie ludności w wodę przeznaczoną "
                                     "do spożycia lub na cele socjalno-bytowe,1")));
    QVERIFY(lines("scieki_a.csv")
                .contains(QStringLiteral("Cl+SO4-RZGW-Gd,Suma chlorków i siarczanów (Cl+SO4) dla "
                                         "obszaru działania Regionalnego Zarządu Gospodarki "
                                         "Wodnej w Gdańsku,0.013,1")));
    QVERIFY(lines("tabela_c.csv")
                .contains(QStringLiteral("olej,1,\"Olej lekki (zawartość siarki nie większa niż "
                                         "0,5%)\",8.63,1")));

    // A year that is not there, or has no rates, is refused.
    QCOMPARE(ExportRateYear(cn(), 2030, dir_.path()).text(), N("nie ma roku 2030 w latach zestawień"));
}

// Each year is exported and read back two years later: 2012 into 2014, then 2011 into 2013. The
// fourth argument true asks for a new year, and 2011 yields one row fewer than 2012.
void TestRateYear::newYearEqualsTheOldRowForRow() {
    for (int year : {2012, 2011}) {
        QTemporaryDir folder;
        QVERIFY(ExportRateYear(cn(), year, folder.path()).ok());
        const int newYear = year + 2;
        const RateYearResult result = ImportRateYear(cn(), newYear, folder.path(), true);
        QVERIFY2(result.ok(), qPrintable(result.text()));
        QCOMPARE(result.rows, year == 2012 ? 1359 : 1358);
        compareYears(year, newYear);
        // A new rate year, active; keys of users' years and rows.
        QSqlQuery y = cn().run(QStringLiteral("SELECT rok_id, rok_f_aktualny, rok_f_st_op, rok_lp FROM lata "
                                              "WHERE rok_nazwa = ?"),
                               {newYear});
        QVERIFY(y.next());
        QVERIFY(y.value(0).toInt() > 10000);
        QCOMPARE(y.value(1).toInt(), 1);
        QCOMPARE(y.value(2).toInt(), 1);
        // 2014 after every other year is listed first; 2013 then last.
        QCOMPARE(y.value(3).toInt(), year == 2012 ? 0 : 30);
        QVERIFY(
            cn().selectValue(
                    N("SELECT MIN(sotl_id) FROM so_tabela_l WHERE sotl_rok_id = %1").arg(y.value(0).toInt()))
                .toInt() > 10000);
        QVERIFY(cn().selectValue(
                        N("SELECT MIN(stb_id) FROM stawki_tb WHERE stb_rok_id = %1").arg(y.value(0).toInt()))
                    .toInt() > 1000);
    }
    // RateYears lists the year names from newest to oldest.
    QCOMPARE(RateYears(cn()), (QList<int>{2014, 2013, 2012, 2011}));
    // The same year again as new is refused, and nothing is added.
    const int before = cn().selectValue(N("SELECT COUNT(*) FROM so_tabela_l")).toInt();
    QTemporaryDir folder;
    QVERIFY(ExportRateYear(cn(), 2012, folder.path()).ok());
    QCOMPARE(ImportRateYear(cn(), 2013, folder.path(), true).text(),
             N("rok 2013 już jest w latach zestawień"));
    QCOMPARE(ImportRateYear(cn(), 2020, folder.path(), false).text(),
             N("nie ma roku 2020 w latach zestawień"));
    QCOMPARE(cn().selectValue(N("SELECT COUNT(*) FROM so_tabela_l")).toInt(), before);
}

void TestRateYear::copyEqualsTheSourceRowForRow() {
    // A copy is refused when the target year already exists or the source year is missing, with
    // the same messages that ImportRateYear gives.
    const RateYearResult result = CopyRateYear(cn(), 2012, 2013);
    QVERIFY2(result.ok(), qPrintable(result.text()));
    compareYears(2012, 2013);
    QCOMPARE(CopyRateYear(cn(), 2012, 2013).text(), N("rok 2013 już jest w latach zestawień"));
    QCOMPARE(CopyRateYear(cn(), 2009, 2014).text(), N("nie ma roku 2009 w latach zestawień"));

    // A kind of engine added since 2012: a copy takes the year as the program computes with it, a
    // folder read into a year must give the new engine its rates.
    cn().execute(N("INSERT INTO rodzaje_silnikow (rds_id, rds_nazwa, rds_poz_wydruku, rds_f_aktualny, rds_lp) "
                   "VALUES (1001, 'Silnik wodorowy', 33, 1, 330)"));
    // The copy succeeds even after a new engine kind has been added. Importing a folder exported
    // from 2012 fails with six message lines, the first naming engine position 33 with fuel
    // position 1.
    QVERIFY(CopyRateYear(cn(), 2012, 2014).ok());
    QTemporaryDir folder;
    QVERIFY(ExportRateYear(cn(), 2012, folder.path()).ok());
    const QStringList problems = ImportRateYear(cn(), 2015, folder.path(), true).text().split(QLatin1Char('\n'));
    QCOMPARE(problems.size(), 6);
    QCOMPARE(problems.first(), N("tabela_d.csv: brak wiersza dla pary: „Poz. silnika” 33, „Poz. paliwa” 1"));
}

// Builds a full statement tied to the given rate year and reads one computed fee per family, plus
// one fee per Table B row. The map comes back empty as soon as a needed rate row or a save step
// fails.
QMap<QString, QString> TestRateYear::fees(int rateYearKey) {
    QMap<QString, QString> out;
    // An entity of its own: one statement per entity, year and half-year.
    const int entity = 2001 + entities_++;
    // The entity's commune is the highest gm_id, and its address carries the entity number, so
    // each call's entity differs.
    cn().run(N("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_f_aktualny) "
               "SELECT ?, MAX(gm_id), 'Huta', 'ul. Hutnicza ' || ?, 1 FROM gminy"),
             {entity, entity});
    TdmfZest dm(cn());
    Query& z = *dm.qryZest();
    z.open();
    z.insert();
    z.fieldByName(N("z_pdm_id")).setValue(entity);
    // The statement's rate year decides which rate rows every fee below is looked up from.
    z.fieldByName(N("z_rok_st_opl_id")).setValue(rateYearKey);
    z.post();
    const QVariant gmId = cn().selectValue(N("SELECT MIN(gm_id) FROM gminy"));
    // Puts the rate year key into the query and reads one id. A missing row reads as 0, which the
    // lookups below then fail to find.
    const auto rate = [&](const QString& sql) { return cn().selectValue(sql.arg(rateYearKey)).toInt(); };
    // The value is typed as text with a decimal comma, as a user would enter it, and posted. The
    // fee is then read from the posted row.
    const auto type = [](Query& q, const char* field, const char* text) {
        if (!q.isEditing())
            q.edit();
        q.fieldByName(N(field)).setText(N(text));
        q.post();
    };
    // Fees are compared as text rounded half away from zero to grosze. For example, 12.4 × 5.46 =
    // 67.704 becomes "67.70".
    const auto amount = [](Query& q, const char* field) {
        return q.fieldByName(N(field)).asDecimal().rounded(2, Rounding::HalfAwayFromZero).toString();
    };

    TdmfZestAir& air = dm.content<TdmfZestAir>();
    {
        // An installation and an emission source are posted and the fee list is opened before the
        // sulphur dioxide row is added. That row is found by its Table G rate at print position 22
        // for this year.
        Query& inst = *air.qryInstDz();
        inst.open();
        inst.append();
        inst.fieldByName(N("ild_rodzaj")).setValue(N("Piec"));
        inst.fieldByName(N("ild_adres")).setValue(N("ul. Piecowa 1"));
        inst.fieldByName(N("ild_gm_id")).setValue(gmId);
        inst.post();
        Query& source = *air.qryZrWprSubst();
        source.open();
        source.append();
        source.fieldByName(N("zws_nazwa")).setValue(N("E1"));
        source.post();
        air.qryOplTA()->open();
        // Sulphur dioxide.
        if (!air.DodajSubstancje(
                rate(N("SELECT sotg_id FROM so_tabela_g WHERE sotg_rok_id = %1 AND sotg_poz_wydr = 22"))))
            return {};
        type(*air.qryOplTA(), "ota_wielkosc_emisji", "1234,5");
        out[N("A")] = amount(*air.qryOplTA(), "ota_oplata");
    }
    const auto addPlace = [&](Query& places, const char* commune, const char* address) {
        places.open();
        places.append();
        places.fieldByName(N(commune)).setValue(gmId);
        places.fieldByName(N(address)).setValue(N("ul. Długa 5"));
        places.post();
    };
    {
        // The fee list is opened before the place is added, and the loop then types 12,4 into
        // every row it holds. Each row is stored under B plus its record number, so B0 is the
        // first.
        air.qryOplTB()->open();
        addPlace(*air.qryLokTB(), "ltb_gm_id", "ltb_adres");
        Query& opl = *air.qryOplTB();
        for (opl.first(); !opl.eof(); opl.next()) {
            type(opl, "otb_illosc", "12,4");
            out[N("B") + QString::number(opl.recNo())] = amount(opl, "otb_kwota");
        }
    }
    {
        addPlace(*air.qryLokTC(), "ltc_gm_id", "ltc_adres");
        Query& opl = *air.qryOplTc(0);
        opl.open();
        // The fee row is chosen by the Table C rate of fuel 100 at print position 1 for this year.
        if (!opl.locate(N("otc_stc_id"),
                        rate(N("SELECT stc_id FROM stawki_tc WHERE stc_rok_id = %1 AND stc_plwk_id = 100 AND "
                               "stc_poz_wydr = 1"))))
            return {};
        type(opl, "otc_zuzycie_paliwa", "3,5");
        out[N("C")] = amount(opl, "otc_kwota");
    }
    {
        // The engine is made current first, because the fee row is then searched for by the rate
        // of engine 100 and fuel 102.
        air.PrzygotujTabeleD();
        Query& opl = *air.qryOplTD();
        if (!air.qryRdS()->locate(N("rds_id"), 100) ||
            !opl.locate(N("otd_ssp_id"),
                        rate(N("SELECT ssp_id FROM stawki_silnik_paliwo WHERE ssp_rok_id = %1 "
                               "AND ssp_rds_id = 100 AND ssp_rps_id = 102"))))
            return {};
        type(opl, "otd_zuzycie_paliwa", "1,2");
        out[N("D")] = amount(opl, "otd_kwota");
    }
    {
        WaterWithdrawal& ww = dm.content<WaterWithdrawal>();
        ww.setTypUjecia(100);
        Query& intake = *ww.qryUjW();
        intake.open();
        Query& fees = *ww.feeList(100);
        fees.open();
        intake.insert();
        intake.fieldByName(N("uw_nazwa")).setValue(N("Studnia 1"));
        intake.fieldByName(N("uw_adres")).setValue(N("ul. Źródlana 2"));
        intake.fieldByName(N("uw_gm_id")).setValue(gmId);
        intake.fieldByName(N("uw_rzgw_id")).setValue(101);
        intake.post();
        // The fee rows are only looked for after PoZapisieNowegoUjecia has run on the posted
        // intake. The "kod a" row is then given 1000 and a factor of 1.5 before it is posted.
        if (!ww.PoZapisieNowegoUjecia() || !fees.locate(N("opw_nazwa"), N("kod a")))
            return {};
        fees.edit();
        fees.fieldByName(N("opw_ilosc")).setValue(1000);
        ww.UstawWspRozn(1.5);
        fees.post();
        out[N("pobór wody")] = amount(fees, "opw_kwota");
    }
    {
        SewageDischarge& sc = dm.content<SewageDischarge>();
        Query& r = *sc.qryOdbSc();
        r.open();
        sc.qryKdTA()->open();
        sc.qryOplZaWskTA()->open();
        sc.qryOplOR()->open();
        r.insert();
        r.fieldByName(N("osc_nazwa")).setValue(N("Wisła"));
        r.fieldByName(N("osc_adres")).setValue(N("km 12"));
        r.fieldByName(N("osc_gm_id")).setValue(gmId);
        r.fieldByName(N("osc_rzgw_id")).setValue(100);
        r.post();
        // The cooling and saline amounts are entered after PoZapisieNowegoOdbiornika, and both
        // fees are read from the receiver row itself. The rainwater fee comes from the first row
        // of its own list.
        if (!sc.PoZapisieNowegoOdbiornika())
            return {};
        r.edit();
        r.fieldByName(N("osc_chl_ilosc")).setValue(12.5);
        r.fieldByName(N("osc_chl_temp_sc")).setValue(30);
        r.fieldByName(N("osc_chls_ilosc")).setValue(1000);
        r.fieldByName(N("osc_chls_stezenie")).setValue(600);
        r.post();
        out[N("chłodnicze")] = amount(r, "osc_chl_oplata");
        out[N("zasolone")] = amount(r, "osc_chls_oplata");
        Query& rain = *sc.qryOplOR();
        rain.first();
        type(rain, "oor_powierzchnia", "1000");
        out[N("opadowe")] = amount(rain, "oor_oplata");
    }
    {
        TdmfZestOdpady& waste = dm.content<TdmfZestOdpady>();
        for (Query* q :
             {waste.qrySklOdpd(), waste.qryOdpd(), waste.qryOdpdNs(), waste.qryOdpdS(), waste.qryOdpdW()})
            q->open();
        Query& site = *waste.qrySklOdpd();
        site.append();
        TrLokalizacja location;
        // The location takes the first commune by key, together with its county and voivodeship,
        // and WriteLocation is called before the site is posted.
        QSqlQuery unit =
            cn().run(N("SELECT FIRST 1 gm_id, gm_nazwa, pow_id, pow_nazwa, woj_id, woj_nazwa FROM gminy "
                       "INNER JOIN powiaty ON pow_id = gm_pow_id INNER JOIN wojewodztwa ON woj_id = "
                       "pow_woj_id ORDER BY gm_id"));
        unit.next();
        location.gmId = unit.value(0).toInt();
        location.gmNazwa = unit.value(1).toString();
        location.powId = unit.value(2).toInt();
        location.powNazwa = unit.value(3).toString();
        location.wojId = unit.value(4).toInt();
        location.wojNazwa = unit.value(5).toString();
        location.adres = N("ul. Składowa 5");
        waste.WriteLocation(location);
        site.fieldByName(N("skod_wrodpd_id")).setValue(100);
        site.post();
        Query& list = *waste.qryOdpd();
        // The waste row is added by the rate of code 20 03 01 in this year, and a mass of 10 is
        // then typed into it.
        waste.DodajOdpad(
            list,
            rate(N("SELECT sotl_id FROM so_tabela_l WHERE sotl_rok_id = %1 AND sotl_kod = '20 03 01'")));
        type(list, "odpd_masa", "10");
        out[N("odpady")] = amount(list, "odpd_oplata");
    }
    return out;
}

void TestRateYear::feesOfTheNewYear() {
    // 2013 is read from the untouched files. 2014 is read from the same folder after one Table B
    // rate has been changed.
    QVERIFY(ExportRateYear(cn(), 2012, dir_.path()).ok());
    QVERIFY(ImportRateYear(cn(), 2013, dir_.path(), true).ok());
    // One rate changed for 2014: filling fixed-roof tanks (Table B, item 1).
    Replace(dir_.filePath(N("tabela_b.csv")), N("Napełnianie zbiorników z dachem stałym,5.46"),
            N("Napełnianie zbiorników z dachem stałym,6.10"));
    const RateYearResult changed = ImportRateYear(cn(), 2014, dir_.path(), true);
    QVERIFY2(changed.ok(), qPrintable(changed.text()));

    const QMap<QString, QString> of2012 = fees(1002);
    // The map holds 15 fees: seven Table B rows plus A, C, D, water, cooling, saline, rainwater
    // and waste. Each fee must be nonzero, so equality across the years cannot come from zeros
    // alone.
    QCOMPARE(of2012.size(), 15);
    for (auto f = of2012.cbegin(); f != of2012.cend(); ++f)
        QVERIFY2(!Decimal::fromText(f.value())->isZero(), qPrintable(f.key()));
    QCOMPARE(of2012.value(N("B0")), N("67.70"));
    QCOMPARE(fees(yearKey(2013)), of2012);
    QMap<QString, QString> expected = of2012;
    // Only the changed rate's fee moves; for example, 12.4 × 6.10 = 75.64, while every other fee
    // stays as in 2012.
    expected[N("B0")] = N("75.64"); // 12.4 × 6.10
    QCOMPARE(fees(yearKey(2014)), expected);
    // No message may be shown during the whole run.
    QVERIFY2(messages_->shown.isEmpty(), qPrintable(messages_->log().join(QLatin1Char('\n'))));
}

void TestRateYear::existingYearIsUpdatedInPlace() {
    QVERIFY(ExportRateYear(cn(), 2012, dir_.path()).ok());
    QVERIFY(ImportRateYear(cn(), 2013, dir_.path(), true).ok());
    const int key = yearKey(2013);
    // Lists each Table C row as key:code, so an unchanged string proves that the kept rows kept
    // both their keys and their codes.
    const auto keys = [&] {
        return cn()
            .selectValue(
                N("SELECT LIST(sotc_id || ':' || sotc_kod, ';') FROM so_tabela_c WHERE sotc_rok_id = %1")
                    .arg(key))
            .toString();
    };
    const QString before = keys();
    // A rate corrected, a row dropped and a new one added; the rows kept keep their keys.
    Replace(dir_.filePath(N("scieki_c.csv")), N("TEMP_26_32,\""), N("TEMP_26_32,\"X"));
    Replace(dir_.filePath(N("scieki_c.csv")), N(",0.62,"), N(",0.70,"));
    // Dropping row 67 of gazy_pyly.csv must leave 66 rows in so_tabela_g. The appended Table B
    // item 8 must raise that table from 7 to 8 rows.
    RemoveLine(dir_.filePath(N("gazy_pyly.csv")), N("67,"));
    QFile b(dir_.filePath(N("tabela_b.csv")));
    QVERIFY(b.open(QIODevice::Append));
    b.write("8,Napełnianie barek,1.00,1\r\n");
    b.close();
    const RateYearResult result = ImportRateYear(cn(), 2013, dir_.path(), false);
    QVERIFY2(result.ok(), qPrintable(result.text()));
    QCOMPARE(keys(), before);
    QCOMPARE(
        cn().selectValue(
                N("SELECT sotc_kwota FROM so_tabela_c WHERE sotc_rok_id = %1 AND sotc_kod = 'TEMP_26_32'")
                    .arg(key))
            .toDouble(),
        0.70);
    QCOMPARE(
        cn().selectValue(
                N("SELECT sotc_nazwa FROM so_tabela_c WHERE sotc_rok_id = %1 AND sotc_kod = 'TEMP_26_32'")
                    .arg(key))
            .toString()
            .left(1),
        N("X"));
    QCOMPARE(cn().selectValue(N("SELECT COUNT(*) FROM stawki_tb WHERE stb_rok_id = %1").arg(key)).toInt(), 8);
    QCOMPARE(cn().selectValue(N("SELECT COUNT(*) FROM so_tabela_g WHERE sotg_rok_id = %1").arg(key)).toInt(),
             66);
    QCOMPARE(cn().selectValue(
                     N("SELECT stb_lp FROM stawki_tb WHERE stb_rok_id = %1 AND stb_poz_wydruku = 8").arg(key))
                 .toInt(),
             80);
    // The year of 2012 is untouched.
    QCOMPARE(cn().selectValue(N("SELECT COUNT(*) FROM stawki_tb WHERE stb_rok_id = 1002")).toInt(), 7);
}

void TestRateYear::rowInUseIsNotLost() {
    // Building a statement on 2012 gives its fee rows a use of Table B item 7. The folder then
    // lacks that item and also changes another rate.
    QVERIFY(!fees(1002).isEmpty());
    QVERIFY(ExportRateYear(cn(), 2012, dir_.path()).ok());
    // Table B item 7 is in the statement's fee rows; a folder without it may not replace 2012.
    Replace(dir_.filePath(N("tabela_b.csv")), N("7,Napełnianie zbiorników pojazdów,3.23,1\r\n"), QString());
    Replace(dir_.filePath(N("tabela_b.csv")), N(",5.46,"), N(",9.99,"));
    const RateYearResult result = ImportRateYear(cn(), 2012, dir_.path(), false);
    QCOMPARE(result.text(),
             N("tabela_b.csv: w pliku nie ma wiersza „Poz.” „7”, a roku nie można go pozbawić, bo "
               "używają go opłaty w zestawieniach"));
    QCOMPARE(cn().selectValue(N("SELECT COUNT(*) FROM stawki_tb WHERE stb_rok_id = 1002")).toInt(), 7);
    // The refusal also leaves the other changed rate at 5.46, so no part of the folder was
    // written.
    QCOMPARE(cn().selectValue(N("SELECT stb_stawka FROM stawki_tb WHERE stb_id = 107")).toDouble(), 5.46);
}

// Runs the tests with a non-GUI application object, since this file opens no windows.
QTEST_GUILESS_MAIN(TestRateYear)
#include "tst_RateYear.moc"
