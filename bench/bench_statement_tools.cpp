// Copying a statement to the next half-year and checking it before filing, on a statement of II/2011
// with over 1 000 fee rows in every fee table (each row on a rate row of 2011), on a version-7
// database: the time of each (median and slowest of five runs; each copy is deleted again), against
// the aim of 1 s, and beside it the time to read every row of the statement once as a reference.

#include "BenchSupport.h"
#include "platform/data/Connection.h"
#include "statementtools/CheckStatement.h"
#include "statementtools/CopyStatementToNextPeriod.h"
#include "statementtools/StatementRows.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace {

// Builds one statement with key kZ under one subject and fills its fee tables inside a single
// transaction through Fill. Each run then times four steps in a fixed order: the copy, a check of
// the source, a check of the new copy, and a full read of the source. The copy's key comes back in
// CopyResult. That key is needed for the second check and for the delete that ends the run. kZ has
// to equal the z_id that main writes into zestawienia, because every parent row in Fill points at
// it.
constexpr int kZ = 3001;

// Runs a statement and answers how many rows it wrote.
int Run(Connection& cn, const QString& sql) {
    // Answers numRowsAffected of the executed query. For an INSERT ... SELECT that is the number
    // of rows the SELECT produced, so the fee inserts report how many rate rows they matched.
    return cn.run(sql).numRowsAffected();
}

// The fee rows of the statement, made table by table with the rate rows of 2011; answers their count.
int Fill(Connection& cn) {
    // rows sums only the returns of the fee-table inserts. Parent rows such as installations,
    // sources, locations, intakes, receivers, codes and sites are written but never counted.
    int rows = 0;
    // gm is SQL text spliced into each parent insert rather than a value read once, so every
    // parent takes the smallest commune key at the moment it is inserted.
    const QString gm = QStringLiteral("(SELECT MIN(gm_id) FROM gminy)");
    // 30 installations with 2 sources each. Sources use key 20000 + 2i + s, so i = 4, s = 1 gives
    // 20009 and no two sources collide.
    for (int i = 0; i < 30; ++i) {
        const int ild = 10000 + i;
        Run(cn, QStringLiteral(
                    "INSERT INTO instalacje_dzialalnosci (ild_id, ild_z_id, ild_spwgp_id, ild_gm_id, "
                    "ild_adres, ild_rodzaj, ild_kwota) VALUES (%1, %2, 102, %3, 'Adres %1', 'Kotłownia', 0)")
                    .arg(ild)
                    .arg(kZ)
                    .arg(gm));
        for (int s = 0; s < 2; ++s) {
            const int zws = 20000 + 2 * i + s;
            Run(cn, QStringLiteral(
                        "INSERT INTO zrodla_wprow_subst (zws_id, zws_ild_id, zws_nazwa, zws_oplata) VALUES "
                        "(%1, %2, 'E%3', 0)")
                        .arg(zws)
                        .arg(ild)
                        .arg(s));
            // One oplaty_ta row per so_tabela_g rate of year key 1001 with sotg_poz_wydr at most
            // 8. The key comes from the g_oplaty_ta generator, and the fee is 100 times the unit
            // rate.
            rows +=
                Run(cn, QStringLiteral(
                            "INSERT INTO oplaty_ta (ota_id, ota_zws_id, ota_sotg_id, ota_wielkosc_emisji, "
                            "ota_jedn_staw_opl, ota_oplata) SELECT NEXT VALUE FOR g_oplaty_ta, %1, "
                            "sotg_id, 100, sotg_jedn_st_opl, 100 * sotg_jedn_st_opl FROM so_tabela_g "
                            "WHERE sotg_rok_id = 1001 AND sotg_poz_wydr <= 8")
                            .arg(zws));
        }
    }
    // 20 locations with keys 30000 to 30019, each given one oplaty_tb row per stawki_tb rate of
    // year key 1001.
    for (int i = 0; i < 20; ++i) {
        Run(cn, QStringLiteral(
                    "INSERT INTO lokalizacje_tb (ltb_id, ltb_z_id, ltb_gm_id, ltb_adres, ltb_kwota) VALUES "
                    "(%1, %2, %3, 'Stacja %1', 0)")
                    .arg(30000 + i)
                    .arg(kZ)
                    .arg(gm));
        rows += Run(cn, QStringLiteral(
                            "INSERT INTO oplaty_tb (otb_id, otb_ltb_id, otb_stb_id, otb_nazwa, otb_illosc, "
                            "otb_stawka_jedn, otb_kwota) SELECT NEXT VALUE FOR g_oplaty_tb, %1, stb_id, "
                            "stb_nazwa_oplaty, 10, stb_stawka, 10 * stb_stawka FROM stawki_tb WHERE "
                            "stb_rok_id = 1001")
                            .arg(30000 + i));
    }
    // 5 locations with keys 31000 to 31004, each given one oplaty_tc row per stawki_tc rate of
    // year key 1001.
    for (int i = 0; i < 5; ++i) {
        Run(cn, QStringLiteral(
                    "INSERT INTO lokalizacja_tc (ltc_id, ltc_z_id, ltc_gm_id, ltc_adres, ltc_kwota) VALUES "
                    "(%1, %2, %3, 'Kotłownia %1', 0)")
                    .arg(31000 + i)
                    .arg(kZ)
                    .arg(gm));
        rows +=
            Run(cn, QStringLiteral("INSERT INTO oplaty_tc (otc_id, otc_ltc_id, otc_stc_id, otc_nazwa, "
                                   "otc_zuzycie_paliwa, otc_stawka_jedn, otc_kwota) SELECT NEXT VALUE FOR "
                                   "g_oplaty_tc, %1, stc_id, stc_nazwa, 5, stc_stawka, 5 * stc_stawka FROM "
                                   "stawki_tc WHERE stc_rok_id = 1001")
                        .arg(31000 + i));
    }
    // oplaty_td rows hang straight on the statement with no parent row, so one INSERT adds a row
    // for each defined stawki_silnik_paliwo rate of the year.
    rows += Run(
        cn, QStringLiteral("INSERT INTO oplaty_td (otd_id, otd_z_id, otd_ssp_id, otd_zuzycie_paliwa, "
                           "otd_stawka_jedn, otd_kwota) SELECT NEXT VALUE FOR g_oplaty_td, %1, ssp_id, 1, "
                           "ssp_stawka, ssp_stawka FROM stawki_silnik_paliwo WHERE ssp_rok_id = 1001 AND "
                           "ssp_f_zdefiniowana = 1")
                .arg(kZ));
    for (int i = 0; i < 20; ++i) {
        // tuw alternates with the parity of i: even intakes get 100, odd ones 101.
        const int tuw = 100 + i % 2;
        Run(cn, QStringLiteral(
                    "INSERT INTO ujecia_wody (uw_id, uw_z_id, uw_tuw_id, uw_nazwa, uw_adres, uw_gm_id, "
                    "uw_rzgw_id, uw_spw_id, uw_kwota) VALUES (%1, %2, %3, 'Ujęcie %1', 'Adres', %4, 101, "
                    "100, 0)")
                    .arg(32000 + i)
                    .arg(kZ)
                    .arg(tuw)
                    .arg(gm));
        // Rates are filtered by spw_tuw_id so each intake only gets rates of its own type. The
        // rzgw coefficient subquery is spliced in only for tuw 101; for tuw 100 the literal NULL
        // goes into opw_wsp_rozn_rzgw.
        rows += Run(
            cn,
            QStringLiteral("INSERT INTO oplaty_pw (opw_id, opw_uw_id, opw_nazwa, opw_ilosc, opw_wsp_rozn, "
                           "opw_wsp_rozn_rzgw, opw_jedn_stawka_opl, opw_stawka_oplaty, opw_kwota) SELECT "
                           "NEXT VALUE FOR g_oplaty_pw, %1, spw_nazwa, 1000, 1, %2, spw_stawka, spw_stawka, "
                           "1000 * spw_stawka FROM stawki_pw WHERE spw_rok_id = 1001 AND spw_tuw_id = %3")
                .arg(32000 + i)
                .arg(tuw == 101
                         ? QStringLiteral("(SELECT rzgw_wsp_roznicujacy FROM rzgw WHERE rzgw_id = 101)")
                         : QStringLiteral("NULL"))
                .arg(tuw));
    }
    for (int i = 0; i < 5; ++i) {
        const int osc = 33000 + i;
        Run(cn,
            QStringLiteral(
                "INSERT INTO odbiorniki_sc (osc_id, osc_z_id, osc_nazwa, osc_adres, osc_gm_id, osc_ros_id, "
                "osc_rzgw_id, osc_spwsc_id, osc_kwota) VALUES (%1, %2, 'Rzeka %1', 'Brzeg', %3, (SELECT "
                "MIN(ros_id) FROM rdz_odbiornikow_sc), 101, 102, 0)")
                .arg(osc)
                .arg(kZ)
                .arg(gm));
        // Two codes per receiver, a and b, with keys 34000 + 2i + c. The code insert binds its
        // values and its row count is not added to rows.
        for (int c = 0; c < 2; ++c) {
            const int kta = 34000 + 2 * i + c;
            cn.run(QStringLiteral(
                       "INSERT INTO kody_ta (kta_id, kta_osc_id, kta_kod, kta_ilosc, kta_kwota) VALUES (?, "
                       "?, ?, 100, 0)"),
                   {kta, osc, c == 0 ? QStringLiteral("a") : QStringLiteral("b")});
            // Only indicators with wtasc_f_aktualny = 1 get fee rows, each with values of 1 and a
            // fee of 0.
            rows += Run(cn, QStringLiteral(
                                "INSERT INTO oplaty_za_wsk_ta (owta_id, owta_kta_id, owta_wtasc_id, "
                                "owta_zawartosc, owta_stawka_jedn, owta_wsp_rozn, owta_stawka, owta_kwota) "
                                "SELECT NEXT VALUE FOR g_oplaty_za_wsk_ta, %1, wtasc_id, 1, 1, 1, 1, 0 FROM "
                                "wskazniki_ta_sc WHERE wtasc_f_aktualny = 1")
                                .arg(kta));
        }
        // oplaty_opady_roztopy rows hang on the receiver, one per so_tabela_d rate of year key
        // 1001.
        rows += Run(cn, QStringLiteral(
                            "INSERT INTO oplaty_opady_roztopy (oor_id, oor_osc_id, oor_sotd_id, "
                            "oor_powierzchnia, oor_jedn_st_opl, oor_oplata) SELECT NEXT VALUE FOR "
                            "g_oplaty_opady_roztopy, %1, sotd_id, 100, sotd_kwota, 0 FROM so_tabela_d WHERE "
                            "sotd_rok_id = 1001")
                            .arg(osc));
    }
    for (int i = 0; i < 10; ++i) {
        const int skod = 35000 + i;
        Run(cn,
            QStringLiteral(
                "INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, skod_wrodpd_id, "
                "skod_sdcodpd_decyzja_id, skod_sdcodpd_zezwolenie_id, skod_oplata) VALUES (%1, %2, %3, "
                "'Adres %1', 100, 102, 102, 0)")
                .arg(skod)
                .arg(kZ)
                .arg(gm));
        // FIRST 5 SKIP 5i over rates ordered by sotl_lp gives each site its own slice of the
        // level-3 rates. Site 0 takes the first five; site 3 skips 15 and takes rows 16 to 20.
        rows +=
            Run(cn, QStringLiteral(
                        "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, "
                        "odpd_masa, odpd_wsp_rozn, odpd_liczba_dob, odpd_jedn_st_opl, odpd_oplata) SELECT "
                        "FIRST 5 SKIP %2 NEXT VALUE FOR g_odpady, %1, 100, sotl_id, 1, 0, 0, "
                        "sotl_jedn_st_opl, sotl_jedn_st_opl FROM so_tabela_l WHERE sotl_rok_id = 1001 "
                        "AND sotl_h_poziom = 3 ORDER BY sotl_lp")
                        .arg(skod)
                        .arg(5 * i));
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TestDatabase db;
    db.createAtVersion(7);
    // Any messages shown while the tools run are collected here and listed after the timings.
    ScopedScriptedMessages messages;
    Connection& cn = db.connection();
    QTextStream out(stdout);

    // The subject and statement rows are written before Fill, because every parent row Fill
    // inserts refers to statement 3001 through kZ.
    cn.execute(
        QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_f_aktualny) SELECT 2001, "
                       "MIN(gm_id), 'Podmiot', 1 FROM gminy"));
    cn.execute(
        QStringLiteral("INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, "
                       "z_rok_st_opl_id) VALUES (3001, 1001, 101, 2001, 100, CURRENT_DATE, 1001)"));
    int rows = 0;
    {
        // All fee rows go in in one transaction that is committed before any timing starts, so
        // every timed step sees the full data.
        Connection::Transaction transaction(cn);
        rows = Fill(cn);
        transaction.commit();
    }

    constexpr int kRuns = 5;
    QList<double> copies, checks, checksOfCopy, reads;
    int findings = 0, copyFindings = 0, leftOut = 0;
    // The copy is deleted at the end of each run, so the next copy is made while the previous
    // copy's statement row is gone. leftOut, findings and copyFindings keep only the last run's
    // values.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const CopyResult copy = CopyStatementToNextPeriod(cn, kZ);
        copies << Ms(timer);
        leftOut = int(copy.leftOut.size());
        timer.restart();
        findings = int(CheckStatement(cn, kZ).size());
        checks << Ms(timer);
        timer.restart();
        // The copy is checked while it still exists, before the delete that closes the run.
        copyFindings = int(CheckStatement(cn, copy.zId).size());
        checksOfCopy << Ms(timer);
        timer.restart();
        // The returned rows are discarded; only the time to read every row is kept, as a
        // reference.
        StatementRows(cn, kZ);
        reads << Ms(timer);
        cn.run(QStringLiteral("DELETE FROM zestawienia WHERE z_id = ?"), {copy.zId});
    }
    // Dereferences max_element unchecked, so it needs a non-empty list; every list here holds
    // kRuns values.
    const auto slowest = [](const QList<double>& v) { return *std::max_element(v.begin(), v.end()); };
    out << QStringLiteral("statement with %1 fee rows, %2 runs\n").arg(rows).arg(kRuns);
    out << QStringLiteral(
               "copy to the next half-year: median %1 ms, slowest %2 ms (aim < 1000 ms; %3 rows left out)\n")
               .arg(Median(copies), 0, 'f', 1)
               .arg(slowest(copies), 0, 'f', 1)
               .arg(leftOut);
    out << QStringLiteral(
               "check of the statement: median %1 ms, slowest %2 ms (aim < 1000 ms; %3 findings)\n")
               .arg(Median(checks), 0, 'f', 1)
               .arg(slowest(checks), 0, 'f', 1)
               .arg(findings);
    out << QStringLiteral("check of the copy: median %1 ms, slowest %2 ms (%3 findings)\n")
               .arg(Median(checksOfCopy), 0, 'f', 1)
               .arg(slowest(checksOfCopy), 0, 'f', 1)
               .arg(copyFindings);
    // The ratios divide the copy and check medians by the read median; for example, a 450 ms copy
    // over a 90 ms read prints 5.0.
    out << QStringLiteral(
               "reference, every row of the statement read once: median %1 ms (ratios %2 and %3)\n")
               .arg(Median(reads), 0, 'f', 1)
               .arg(Median(copies) / Median(reads), 0, 'f', 1)
               .arg(Median(checks) / Median(reads), 0, 'f', 1);
    if (!messages.shown.isEmpty())
        out << QStringLiteral("unexpected messages: %1\n").arg(messages.log().join(QLatin1Char('\n')));
    // Only the slowest copy and the slowest check are held to 1000 ms. The check of the copy and
    // the read never change the exit code.
    return slowest(copies) < 1000 && slowest(checks) < 1000 ? 0 : 1;
}
