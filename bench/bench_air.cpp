// The air windows on a version-7 database with a filled statement: opening Table A (50
// installations, 4 sources each, 10 substances per source) until painted; "Przelicz" in a source with
// all 67 substances of rate year 2012, the roll-up of every row included; opening Tables B, C and D
// with 200 fee rows each. Prints every figure with its aim (the median of a few runs).

#include "BenchSupport.h"
#include "air/TdmfZestAir.h"
#include "air/ui/TGpTabelaA.h"
#include "air/ui/TTabelaB.h"
#include "air/ui/TTabelaC.h"
#include "air/ui/TTabelaD.h"
#include "dict/TdmfDict.h"
#include "platform/data/Connection.h"
#include "statements/TdmfZest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Timing runs from constructing the window through binding, showing and one forced repaint with
// pending events processed, so it counts the window's own setup and data reads, not just painting.
template <class Window, class Bind> double Open(TdmfZestAir& air, const Bind& bind) {
    QElapsedTimer timer;
    timer.start();
    auto* w = new Window(air);
    bind(*w);
    w->show();
    Paint(w);
    // The time is read before the window is closed, so closing and teardown stay out of the
    // figure.
    const double ms = Ms(timer);
    w->close();
    // Lets the close and any events it queued run now, so the next run does not start with this
    // window's leftovers.
    QApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is chosen only when the caller has not named one, and it must be set
    // before QApplication is built, since the platform is picked at construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDatabase db;
    db.createAtVersion(7);
    TdmfDict dict(db.connection());
    // The global points at a dictionary on this stack frame; it is cleared before returning, while
    // `dict` still exists.
    dmfDict = &dict;
    Connection& cn = db.connection();
    QTextStream out(stdout);

    TdmfZest dm(cn);
    // Statement 2001/1002 as NewStatement enters it; every row below hangs on its key `zId`.
    const int zId = NewStatement(cn, dm);
    TdmfZestAir& air = dm.content<TdmfZestAir>();
    // The lowest commune key serves as the commune of every installation and location written
    // below.
    const int gm = db.scalar(QStringLiteral("SELECT MIN(gm_id) FROM gminy"));

    // --- Table A: 50 × 4 × 10, written directly.
    {
        // One transaction for all 50 × 4 × 11 inserts, committed at the end of the block.
        Connection::Transaction t(cn);
        for (int i = 0; i < 50; ++i) {
            // Keys are derived, not generated: installation i=3 gets 10003, and its source s=2
            // gets 10003 × 10 + 2 = 100032. Keys stay distinct because s stays below 10.
            const int ild = 10000 + i;
            cn.run(
                QStringLiteral(
                    "INSERT INTO instalacje_dzialalnosci (ild_id, ild_z_id, ild_spwgp_id, ild_gm_id, "
                    "ild_adres, ild_rodzaj, ild_kwota) VALUES (?, ?, 100, ?, ?, ?, 400)"),
                {ild, zId, gm, QStringLiteral("ul. Piecowa %1").arg(i), QStringLiteral("Kocioł %1").arg(i)});
            for (int s = 0; s < 4; ++s) {
                const int zws = ild * 10 + s;
                cn.run(QStringLiteral(
                           "INSERT INTO zrodla_wprow_subst (zws_id, zws_ild_id, zws_nazwa, zws_oplata) "
                           "VALUES (?, ?, ?, 100)"),
                       {zws, ild, QStringLiteral("E%1").arg(s + 1)});
                // Takes the first 10 substances of rate year 1002, each with emission 10 and fee
                // 10 × its rate. The cast gives the parameter a type it could not take from a
                // select list.
                cn.run(QStringLiteral(
                           "INSERT INTO oplaty_ta (ota_id, ota_zws_id, ota_sotg_id, ota_wielkosc_emisji, "
                           "ota_jedn_staw_opl, ota_oplata) SELECT FIRST 10 GEN_ID(g_oplaty_ta, 1), "
                           "CAST(? AS INTEGER), sotg_id, 10, sotg_jedn_st_opl, 10 * sotg_jedn_st_opl FROM "
                           "so_tabela_g "
                           "WHERE sotg_rok_id = 1002"),
                       {zws});
            }
        }
        t.commit();
    }
    // Each of the five runs builds a fresh window bound to the installation and permit queries, so
    // every run pays the full opening.
    const double tableA = MedianOf(5, [&] {
        return Open<TGpTabelaA>(
            air, [&](TGpTabelaA& w) { w.BindDataSets(&air, air.qryInstDz(), air.qryChrPlw()); });
    });
    out << QStringLiteral("Table A window, 50 installations × 4 sources × 10 substances, to painted: %1 ms "
                          "(aim < 150 ms)\n")
               .arg(tableA, 0, 'f', 1);

    // --- "Przelicz" in a source with the 67 substances of 2012.
    air.qryInstDz()->open();
    // The first installation is made current before the new source row is appended and posted.
    air.qryInstDz()->first();
    air.qryZrWprSubst()->open();
    air.qryZrWprSubst()->append();
    air.qryZrWprSubst()->fieldByName(QStringLiteral("zws_nazwa")).setValue(QStringLiteral("Wszystkie"));
    air.qryZrWprSubst()->post();
    air.qryOplTA()->open();
    // For every substance of that year: added to the source, then the row qryOplTA holds as
    // current is edited. The emission is set through setText with a comma decimal separator.
    QSqlQuery all = cn.run(QStringLiteral("SELECT sotg_id FROM so_tabela_g WHERE sotg_rok_id = 1002"));
    while (all.next()) {
        air.DodajSubstancje(all.value(0).toInt());
        air.qryOplTA()->edit();
        air.qryOplTA()->fieldByName(QStringLiteral("ota_wielkosc_emisji")).setText(QStringLiteral("1234,5"));
        air.qryOplTA()->post();
    }
    // The five runs recalculate the same rows, so later runs work on values the earlier runs
    // wrote.
    const double przelicz = MedianOf(5, [&] {
        QElapsedTimer timer;
        timer.start();
        air.PrzeliczZrodlo();
        return Ms(timer);
    });
    // The count is read back from qryOplTA, so it shows how many substance rows the source
    // actually holds.
    out << QStringLiteral("Przelicz, %1 substances with the roll-up of every row: %2 ms (aim < 300 ms)\n")
               .arg(air.qryOplTA()->recordCount())
               .arg(przelicz, 0, 'f', 1);

    // --- Tables B, C, D with 200 fee rows each.
    {
        // One Table B location and one Table C location, both with key 5000; all 200 fee rows of
        // each table hang on them.
        Connection::Transaction t(cn);
        cn.run(
            QStringLiteral("INSERT INTO lokalizacje_tb (ltb_id, ltb_z_id, ltb_gm_id, ltb_adres, ltb_kwota) "
                           "VALUES (5000, ?, ?, 'Stacja', 0)"),
            {zId, gm});
        cn.run(
            QStringLiteral("INSERT INTO lokalizacja_tc (ltc_id, ltc_z_id, ltc_gm_id, ltc_adres, ltc_kwota) "
                           "VALUES (5000, ?, ?, 'Kotłownia', 0)"),
            {zId, gm});
        // Every Table B and C fee row uses the same lowest rate row of year 1002.
        const int stb =
            db.scalar(QStringLiteral("SELECT MIN(stb_id) FROM stawki_tb WHERE stb_rok_id = 1002"));
        const int stc =
            db.scalar(QStringLiteral("SELECT MIN(stc_id) FROM stawki_tc WHERE stc_rok_id = 1002"));

        // Keys 50000 to 50199. The amounts are fixed and consistent: 1.5 × 5.46 = 8.19 for B, and
        // 1 × 16.31 for C.
        for (int i = 0; i < 200; ++i) {
            cn.run(QStringLiteral(
                       "INSERT INTO oplaty_tb (otb_id, otb_ltb_id, otb_stb_id, otb_nazwa, otb_illosc, "
                       "otb_stawka_jedn, otb_kwota) VALUES (?, 5000, ?, 'Napełnianie', 1.5, 5.46, 8.19)"),
                   {50000 + i, stb});
            cn.run(QStringLiteral(
                       "INSERT INTO oplaty_tc (otc_id, otc_ltc_id, otc_stc_id, otc_nazwa, "
                       "otc_zuzycie_paliwa, otc_stawka_jedn, otc_kwota) VALUES (?, 5000, ?, 'Kocioł', 1, "
                       "16.31, 16.31)"),
                   {50000 + i, stc});
        }
        // Table D rows are unique per statement and rate row: the defined rate rows of both years.
        cn.run(
            QStringLiteral("INSERT INTO oplaty_td (otd_id, otd_z_id, otd_ssp_id, otd_zuzycie_paliwa, "
                           "otd_stawka_jedn, otd_kwota) SELECT FIRST 200 GEN_ID(g_oplaty_td, 1), CAST(? AS "
                           "INTEGER), ssp_id, 1, ssp_stawka, ssp_stawka FROM stawki_silnik_paliwo WHERE "
                           "ssp_f_zdefiniowana = 1 ORDER BY ssp_id"),
            {zId});
        t.commit();
    }
    const double tableB = MedianOf(5, [&] {
        return Open<TTabelaB>(air,
                              [&](TTabelaB& w) { w.BindDataSets(&air, air.qryLokTB(), air.qryOplTB()); });
    });
    // Table C binds its location query and five fee queries, one per fuel.
    const double tableC = MedianOf(5, [&] {
        return Open<TTabelaC>(air, [&](TTabelaC& w) {
            w.BindDataSets(&air, air.qryLokTC(), air.qryOplTcWegiel(), air.qryOplTcKoks(),
                           air.qryOplTcDrewno(), air.qryOplTcOlej(), air.qryOplTcGaz());
        });
    });
    // Called once before the timed runs, so its work is not part of the Table D figure.
    air.PrzygotujTabeleD();
    const double tableD = MedianOf(5, [&] {
        return Open<TTabelaD>(air, [&](TTabelaD& w) { w.BindDataSets(&air, air.qryRdS(), air.qryOplTD()); });
    });
    out << QStringLiteral("Table B window, 200 fee rows, to painted: %1 ms (aim < 150 ms)\n")
               .arg(tableB, 0, 'f', 1);
    out << QStringLiteral("Table C window, 200 fee rows, to painted: %1 ms (aim < 150 ms)\n")
               .arg(tableC, 0, 'f', 1);
    // QString::arg fills the lowest marker first, so the time goes into %1 and the count into %2.
    // FIRST 200 is only an upper bound, so the printed count may be below 200.
    out << QStringLiteral("Table D window, %2 fee rows, to painted: %1 ms (aim < 150 ms)\n")
               .arg(tableD, 0, 'f', 1)
               .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM oplaty_td")));
    // Cleared before `dict` is destroyed, so the global never points at a dead object.
    dmfDict = nullptr;
    return 0;
}
