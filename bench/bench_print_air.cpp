// The air printouts of a large statement (50 installations × 4 sources × 10 substances, each
// installation in a commune of its own, with a permit): the fees of one source, the sums by commune
// and the Table A header, each from the command to the PDF file written, and to the preview showing
// its first page; "ostoja-admin print" of the whole statement as a process. Reference: one read of
// the statement's substance rows. Medians of five runs, with their aims.

#include "BenchSupport.h"
#include "air/PrtAir.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ui/ReportPreview.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// From the print command to the PDF file written: the rows read, the pages laid out and written.
double ToPdf(TbcPrint& printout, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    PreparedReport report;
    printout.Prepare(&report);
    WriteReportPdf(report, path);
    return Ms(timer);
}

// From the preview command to its first page painted on the screen.
double ToPreview(TbcPrint& printout) {
    QElapsedTimer timer;
    timer.start();
    PreparedReport report;
    printout.Prepare(&report);
    ReportPreview preview(report);
    preview.show();
    preview.repaint();
    QApplication::processEvents();
    const double ms = Ms(timer);
    preview.close();
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDatabase db;
    db.createAtVersion(7);
    Connection& cn = db.connection();
    QTextStream out(stdout);

    cn.execute(
        QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_f_aktualny) "
                       "SELECT 2001, MIN(gm_id), 'Huta', 'ul. Hutnicza 1', 1 FROM gminy"));
    cn.execute(QStringLiteral(
        "INSERT INTO zestawienia (z_id, z_rok_id, z_pr_id, z_pdm_id, z_stz_id, z_dt_utw, z_rok_st_opl_id) "
        "SELECT 5001, 1002, MIN(pr_id), 2001, (SELECT MIN(stz_id) FROM stan_zestawienia), CURRENT_DATE, 1002 "
        "FROM polrocza"));
    cn.execute(QStringLiteral(
        "INSERT INTO pozwolenia_gp (pwgp_id, pwgp_pdm_id, pwgp_numer, pwgp_data_wyd, pwgp_organ_wyd, "
        "pwgp_term_obow_0, pwgp_term_obow_1) VALUES (3001, 2001, 'OŚ.6224.17.2011', '2011-03-15', "
        "'Marszałek Województwa Łódzkiego', '2011-04-01', '2021-03-31')"));
    {
        Connection::Transaction t(cn);
        for (int i = 0; i < 50; ++i) {
            const int ild = 10000 + i;
            cn.run(QStringLiteral(
                       "INSERT INTO instalacje_dzialalnosci (ild_id, ild_z_id, ild_spwgp_id, ild_pwgp_id, "
                       "ild_gm_id, ild_adres, ild_rodzaj, ild_kwota) SELECT ?, 5001, 100, 3001, gm_id, ?, ?, "
                       "400 FROM gminy WHERE gm_id = (SELECT MIN(gm_id) FROM gminy) + ?"),
                   {ild, QStringLiteral("ul. Piecowa %1").arg(i), QStringLiteral("Kocioł %1").arg(i), i * 7});
            for (int s = 0; s < 4; ++s) {
                const int zws = ild * 10 + s;
                cn.run(QStringLiteral(
                           "INSERT INTO zrodla_wprow_subst (zws_id, zws_ild_id, zws_nazwa, zws_oplata) "
                           "VALUES (?, ?, ?, 100)"),
                       {zws, ild, QStringLiteral("E%1").arg(s + 1)});
                cn.run(QStringLiteral(
                           "INSERT INTO oplaty_ta (ota_id, ota_zws_id, ota_sotg_id, ota_wielkosc_emisji, "
                           "ota_jedn_staw_opl, ota_oplata) SELECT FIRST 10 GEN_ID(g_oplaty_ta, 1), "
                           "CAST(? AS INTEGER), sotg_id, 1234.5, sotg_jedn_st_opl, 1234.5 * "
                           "sotg_jedn_st_opl FROM so_tabela_g WHERE sotg_rok_id = 1002"),
                       {zws});
            }
        }
        t.commit();
    }
    QTemporaryDir dir;

    const double reference = MedianOf(5, [&] {
        QElapsedTimer timer;
        timer.start();
        Query q(cn);
        q.setSql(QStringLiteral(
            "SELECT ota_id, ota_oplata FROM oplaty_ta INNER JOIN zrodla_wprow_subst ON zws_id = "
            "ota_zws_id INNER JOIN instalacje_dzialalnosci ON ild_id = zws_ild_id WHERE ild_z_id "
            "= 5001"));
        q.open();
        return Ms(timer);
    });
    out << QStringLiteral("Reference: one read of the statement's 2000 substance rows: %1 ms\n")
               .arg(reference, 0, 'f', 2);

    TprtGpTabelaAOplDlaZr source(cn);
    source.SetZrodlo(100000);
    TprtGpTabelaAGm sums(cn);
    sums.SetZest(5001);
    TprtGpTabelaANag header(cn);
    header.SetZest(5001);
    const std::pair<const char*, TbcPrint*> printouts[] = {
        {"Table A fees of a source (10 substances)", &source},
        {"Table A sums by commune (50 communes)", &sums},
        {"Table A header (50 installations with permits)", &header}};
    for (const auto& [name, printout] : printouts) {
        const double pdf =
            MedianOf(5, [&] { return ToPdf(*printout, dir.filePath(QStringLiteral("p.pdf"))); });
        const double preview = MedianOf(5, [&] { return ToPreview(*printout); });
        out << QStringLiteral(
                   "%1: command to PDF written %2 ms (aim < 1000 ms, ratio %3); preview of the first "
                   "page %4 ms (aim < 300 ms, ratio %5)\n")
                   .arg(QString::fromUtf8(name))
                   .arg(pdf, 0, 'f', 1)
                   .arg(pdf / reference, 0, 'f', 1)
                   .arg(preview, 0, 'f', 1)
                   .arg(preview / reference, 0, 'f', 1);
    }
    out.flush();

    // The whole statement through the command line (its own process: start-up, 200 sources and the rest).
    db.disconnect();
    QElapsedTimer timer;
    timer.start();
    QProcess admin;
    admin.start(QStringLiteral(OSTOJA_ADMIN_PATH),
                {QStringLiteral("print"), db.path(), QStringLiteral("5001"), QStringLiteral("--out"),
                 dir.filePath(QStringLiteral("all"))});
    admin.waitForFinished(600000);
    const int files = int(QString::fromUtf8(admin.readAllStandardOutput()).count(QLatin1Char('\n')));
    out << QStringLiteral("ostoja-admin print of the whole statement: %1 files in %2 ms (exit code %3)\n")
               .arg(files)
               .arg(Ms(timer), 0, 'f', 0)
               .arg(admin.exitCode());
    return 0;
}
