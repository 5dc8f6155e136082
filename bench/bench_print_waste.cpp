// Waste Table A of a storage site holding 500 waste rows (300 stored with segregation, 200 without,
// with long kinds of waste from the 2012 catalogue) and 50 rows of removed waste: the time from the
// print command (pending edits saved, the printout made) through the rows read and laid out to the
// PDF file written, median and slowest of seven runs, with its aim; one read of the site's waste
// rows as the reference.

#include "BenchSupport.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/ReportRenderer.h"
#include "statements/TdmfZest.h"
#include "support/TestDatabase.h"
#include "waste/PrtOdpady.h"
#include "waste/TdmfZestOdpady.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A gui application without widgets is enough for laying out and writing PDF; the offscreen
    // platform is set just above.
    QGuiApplication app(argc, argv);
    TestDatabase db;
    db.createAtVersion(7);
    Connection& cn = db.connection();
    QTextStream out(stdout);

    cn.run(QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_f_aktualny) "
                          "SELECT 2001, MIN(gm_id), 'Huta', 'ul. Hutnicza 1', 1 FROM gminy"));
    cn.run(QStringLiteral("INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, "
                          "z_rok_st_opl_id) VALUES (5001, 1002, 100, 2001, 100, CURRENT_DATE, 1002)"));
    cn.run(QStringLiteral(
        "INSERT INTO skladowiska_odpd (skod_id, skod_z_id, skod_gm_id, skod_adres, skod_wrodpd_id, "
        "skod_sdcodpd_decyzja_id, skod_sdcodpd_zezwolenie_id) SELECT 8001, 5001, MIN(gm_id), "
        "'ul. Składowa 1', 101, 101, 102 FROM gminy"));
    // Up to 500 level-3 catalogue entries of year 1002, ordered by code. Each pair holds the
    // entry's key and its unit rate, which the waste rows copy.
    QList<QPair<QVariant, QVariant>> types; // sotl_id, sotl_jedn_st_opl
    {
        QSqlQuery q =
            cn.run(QStringLiteral("SELECT FIRST 500 sotl_id, sotl_jedn_st_opl FROM so_tabela_l WHERE "
                                  "sotl_rok_id = 1002 AND sotl_h_poziom = 3 ORDER BY sotl_kod"));
        while (q.next())
            types.append({q.value(0), q.value(1)});
    }
    {
        Connection::Transaction transaction(cn);
        // The first 300 rows get storage type 100 and the rest 101. The mass grows by 0.125 per
        // row, so n=8 gives 1001, and the fee is 12345.67 + n.
        for (int n = 0; n < types.size(); ++n)
            cn.run(QStringLiteral(
                       "INSERT INTO odpady (odpd_id, odpd_skod_id, odpd_tsodpd_id, odpd_sotl_id, "
                       "odpd_masa, odpd_stan_uwodnienia, odpd_wsp_rozn, odpd_liczba_dob, "
                       "odpd_jedn_st_opl, odpd_oplata) VALUES (?, 8001, ?, ?, ?, 10, 0.05, 30, ?, ?)"),
                   {n + 1, n < 300 ? 100 : 101, types.at(n).first, 1000 + n * 0.125, types.at(n).second,
                    12345.67 + n});
        // The 50 removed-waste rows reuse the first 50 catalogue entries, so `types` must hold at
        // least 50.
        for (int n = 0; n < 50; ++n)
            cn.run(QStringLiteral("INSERT INTO odpady_wydobyte (odpdw_id, odpdw_skod_id, odpdw_sotl_id, "
                                  "odpdw_masa_zesklad, odpdw_masa_wydob) VALUES (?, 8001, ?, 100, 12.5)"),
                   {n + 1, types.at(n).first});
        transaction.commit();
    }

    // The statement, its waste content, the site and the three waste queries are opened before any
    // timing, so each run measures only the printout made from open data.
    TdmfZest dm(cn);
    dm.qryZest()->open();
    TdmfZestOdpady& waste = dm.content<TdmfZestOdpady>();
    waste.qrySklOdpd()->open();
    for (Query* q : {waste.qryOdpd(), waste.qryOdpdNs(), waste.qryOdpdW()})
        q->open();

    QElapsedTimer timer;
    timer.start();
    {
        Query rows(cn);
        // The reference query is opened and also destroyed inside the block, so its teardown is
        // included in the time read after the block.
        rows.setSql(
            QStringLiteral("SELECT * FROM odpady INNER JOIN so_tabela_l ON sotl_id = odpd_sotl_id WHERE "
                           "odpd_skod_id = 8001 ORDER BY odpd_id"));
        rows.open();
    }
    const double reference = Ms(timer);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tabela A.pdf"));
    std::vector<double> runs;
    int pages = 0;
    for (int run = 0; run < 7; ++run) {
        // The old file is removed so each run writes the file anew; the size printed is that of
        // the last run.
        QFile::remove(path);
        timer.restart();
        std::unique_ptr<TbcPrint> printout = MakeWastePrintout(waste, WastePrintout::TabelaA);
        PreparedReport report;
        // A missing printout, a failed preparation or a failed write each stop the benchmark with
        // exit code 1.
        if (!printout || !printout->Prepare(&report) || !WriteReportPdf(report, path)) {
            out << "the printout was not written\n";
            return 1;
        }
        runs.push_back(Ms(timer));
        pages = report.pageCount();
    }
    // With seven sorted runs, index 3 is the median and the last one is the slowest.
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    out << QStringLiteral(
               "waste Table A, 500 waste rows + 50 removed (%1 pages, %2 kB): command to PDF written "
               "median %3 ms, slowest %4 ms (aim < 1000 ms)\n")
               .arg(pages)
               .arg(QFileInfo(path).size() / 1024)
               .arg(median, 0, 'f', 1)
               .arg(runs.back(), 0, 'f', 1);
    out << QStringLiteral("reference: one read of the site's 500 waste rows %1 ms; ratio %2\n")
               .arg(reference, 0, 'f', 2)
               .arg(median / reference, 0, 'f', 1);
    // The exit code is 0 only when the median stays under the 1000 ms aim.
    return median < 1000 ? 0 : 1;
}
