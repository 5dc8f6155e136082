// The statement tools on the repository's example statement file (I/2012, every fee table filled),
// imported the way a user imports it: the check finds nothing in it, and its copy to II/2012 has the
// same structure with every quantity at 0 and the rates of the new rate year, while the example's
// own file stays the same byte for byte.

#include "air/AirFees.h"
#include "platform/Decimal.h"
#include "statementfile/StatementFileWriter.h"
#include "statementfile/StatementImport.h"
#include "statementtools/CheckStatement.h"
#include "statementtools/CopyStatementToNextPeriod.h"
#include "statementtools/FindingText.h"
#include "statementtools/StatementRows.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

class TestStatementToolsOnExample : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exampleHasNoFinding();
    void exampleCopiedToTheNextHalfYear();

private:
    Connection& cn() { return db_->connection(); }
    QVariant value(const QString& sql, const QVariant& param) {
        QSqlQuery q = cn().run(sql, {param});
        return q.next() ? q.value(0) : QVariant();
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
    QByteArray example_;
    int zId_ = 0;
};

void TestStatementToolsOnExample::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    messages_ = std::make_unique<ScopedScriptedMessages>();
    QFile file(QStringLiteral(OSTOJA_TEST_DATA "/statement/example.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    example_ = file.readAll();
    const StatementImportResult imported = ImportStatement(cn(), example_);
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    zId_ = imported.zId;
}

void TestStatementToolsOnExample::cleanup() {
    messages_.reset();
    db_.reset();
}

void TestStatementToolsOnExample::exampleHasNoFinding() {
    const QStringList before = StatementRows(cn(), zId_);
    const QList<Finding> findings = CheckStatement(cn(), zId_);
    QVERIFY2(findings.isEmpty(), qPrintable(Describe(findings)));
    QCOMPARE(StatementRows(cn(), zId_), before);
    QVERIFY(messages_->shown.isEmpty());
}

void TestStatementToolsOnExample::exampleCopiedToTheNextHalfYear() {
    const QByteArray exportedBefore = ExportStatement(cn(), zId_);
    QCOMPARE(QString::fromUtf8(exportedBefore), QString::fromUtf8(example_));
    const QStringList rowsBefore = StatementRows(cn(), zId_);

    const NextPeriod next = FindNextPeriod(cn(), zId_);
    QCOMPARE(next.rokId, 1002);
    QCOMPARE(next.prId, 101); // II półrocze
    QCOMPARE(next.rokStOplId, 1002);
    const CopyResult copy = CopyStatementToNextPeriod(cn(), zId_);
    QCOMPARE(copy.description,
             QStringLiteral("Zestawienie za II półrocze 2012 (Nr sys. %1), stawki roku 2012").arg(copy.zId));
    QCOMPARE(copy.leftOut, QStringList());

    // The example is untouched: row for row, and its file byte for byte.
    QCOMPARE(StatementRows(cn(), zId_), rowsBefore);
    QCOMPARE(ExportStatement(cn(), zId_), exportedBefore);

    // The same installations, sources, substances, places, intakes, receivers, codes, sites, waste
    // and components; the summary is made anew for the new amounts.
    const QString difference = StructureDifference(cn(), zId_, copy.zId);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Waste removed from the site is measured in its own half-year: not copied.
    const QString removed = QStringLiteral(
        "SELECT COUNT(*) FROM odpady_wydobyte INNER JOIN skladowiska_odpd ON skod_id = odpdw_skod_id "
        "WHERE skod_z_id = ?");
    QCOMPARE(value(removed, zId_).toInt(), 1);
    QCOMPARE(value(removed, copy.zId).toInt(), 0);

    // Every quantity and amount that the example has is 0 in the copy.
    const QList<std::pair<const char*, const char*>> cleared = {
        {"instalacje_dzialalnosci", "ild_kwota"},
        {"zrodla_wprow_subst", "zws_oplata"},
        {"oplaty_ta", "ota_wielkosc_emisji + ota_oplata"},
        {"lokalizacje_tb", "ltb_kwota"},
        {"oplaty_tb", "otb_illosc + otb_kwota"},
        {"lokalizacja_tc", "ltc_kwota"},
        {"oplaty_tc", "otc_zuzycie_paliwa + otc_kwota"},
        {"oplaty_td", "otd_zuzycie_paliwa + otd_kwota"},
        {"ujecia_wody", "uw_kwota + uw_pbrw_razem + uw_pbrw_scieki + uw_pbrw_inny + uw_j_bzt5_il + "
                        "uw_j_kadm_il"},
        {"oplaty_pw", "opw_ilosc + opw_kwota"},
        {"odbiorniki_sc", "osc_kwota + osc_chl_ilosc + osc_chl_oplata + osc_chls_ilosc + osc_chls_oplata"},
        {"kody_ta", "kta_ilosc + kta_kwota"},
        {"oplaty_za_wsk_ta", "owta_zawartosc + owta_il_subst_w_pw + owta_kwota"},
        {"oplaty_opady_roztopy", "oor_powierzchnia + oor_oplata"},
        {"skladowiska_odpd", "skod_oplata"},
        {"odpady", "odpd_masa + odpd_liczba_dob + odpd_oplata"},
        {"odpady_skladowe", "odpdsk_masa"},
    };
    for (const auto& [table, columns] : cleared) {
        QVERIFY2(ContentSum(cn(), zId_, table, columns) != 0, table);
        QVERIFY2(ContentSum(cn(), copy.zId, table, columns) == 0, table);
    }

    // Every fee row of the copy is on a rate row of 2012 and carries its present rate; in Table A
    // times the multiplier of the installation's permit status (one of the two has no permit).
    QSqlQuery a = cn().run(
        QStringLiteral("SELECT sotg_rok_id, ota_jedn_staw_opl, sotg_jedn_st_opl, ild_spwgp_id FROM oplaty_ta "
                       "INNER JOIN zrodla_wprow_subst ON zws_id = ota_zws_id INNER JOIN "
                       "instalacje_dzialalnosci ON ild_id = zws_ild_id INNER JOIN so_tabela_g ON sotg_id = "
                       "ota_sotg_id WHERE ild_z_id = ?"),
        {copy.zId});
    QSet<int> statuses;
    while (a.next()) {
        QCOMPARE(a.value(0).toInt(), 1002);
        const Decimal rate = Decimal::fromVariant(a.value(1));
        const Decimal expected =
            Decimal::fromVariant(a.value(2)) * AirFees::PermitMultiplier(a.value(3).toInt());
        QVERIFY2(rate == expected, qPrintable(rate.toString() + QStringLiteral(" ≠ ") + expected.toString()));
        statuses.insert(a.value(3).toInt());
    }
    QCOMPARE(statuses.size(), 2);
    const char* const wrongRate[] = {
        "SELECT COUNT(*) FROM oplaty_tb INNER JOIN lokalizacje_tb ON ltb_id = otb_ltb_id INNER JOIN "
        "stawki_tb ON stb_id = otb_stb_id WHERE ltb_z_id = ? AND (stb_rok_id <> 1002 OR otb_stawka_jedn <> "
        "stb_stawka)",
        "SELECT COUNT(*) FROM oplaty_tc INNER JOIN lokalizacja_tc ON ltc_id = otc_ltc_id INNER JOIN "
        "stawki_tc ON stc_id = otc_stc_id WHERE ltc_z_id = ? AND (stc_rok_id <> 1002 OR otc_stawka_jedn <> "
        "stc_stawka)",
        "SELECT COUNT(*) FROM oplaty_td INNER JOIN stawki_silnik_paliwo ON ssp_id = otd_ssp_id WHERE "
        "otd_z_id = ? AND (ssp_rok_id <> 1002 OR otd_stawka_jedn <> ssp_stawka)",
        "SELECT COUNT(*) FROM oplaty_pw INNER JOIN ujecia_wody ON uw_id = opw_uw_id WHERE uw_z_id = ? AND "
        "opw_jedn_stawka_opl IS DISTINCT FROM (SELECT spw_stawka FROM stawki_pw WHERE spw_rok_id = 1002 AND "
        "spw_tuw_id = uw_tuw_id AND spw_nazwa = opw_nazwa)",
        "SELECT COUNT(*) FROM oplaty_opady_roztopy INNER JOIN odbiorniki_sc ON osc_id = oor_osc_id INNER "
        "JOIN so_tabela_d ON sotd_id = oor_sotd_id WHERE osc_z_id = ? AND (sotd_rok_id <> 1002 OR "
        "oor_jedn_st_opl <> sotd_kwota)",
        "SELECT COUNT(*) FROM odpady INNER JOIN skladowiska_odpd ON skod_id = odpd_skod_id INNER JOIN "
        "so_tabela_l ON sotl_id = odpd_sotl_id WHERE skod_z_id = ? AND (sotl_rok_id <> 1002 OR "
        "(odpd_tsodpd_id = 100 AND odpd_jedn_st_opl <> sotl_jedn_st_opl))",
        "SELECT COUNT(*) FROM odpady_skladowe INNER JOIN odpady ON odpd_id = odpdsk_odpd_id INNER JOIN "
        "skladowiska_odpd ON skod_id = odpd_skod_id INNER JOIN so_tabela_l ON sotl_id = odpdsk_sotl_id "
        "WHERE skod_z_id = ? AND (sotl_rok_id <> 1002 OR odpdsk_jedn_st_opl <> sotl_jedn_st_opl)",
    };
    for (const char* sql : wrongRate)
        QVERIFY2(value(QString::fromLatin1(sql), copy.zId).toInt() == 0, sql);

    // What the check says of the copy: only what is still to be measured, no rate, coefficient or
    // permit finding.
    for (const Finding& f : CheckStatement(cn(), copy.zId))
        QVERIFY2(f.kind == FindingKind::ZeroQuantity, qPrintable(Describe({f})));
}

QTEST_GUILESS_MAIN(TestStatementToolsOnExample)
#include "tst_StatementToolsOnExample.moc"
