// A full rate year (1 054 waste catalogue rows, 67 substances, 192 engine-fuel pairs, 1 359 rows in
// all) on a version-7 database: written to a folder of CSV files, read back as a new year, read
// again into that year (every row matched and updated), and copied into a new year. Medians of five
// with the slowest; the aim is under 2 s each. The reference is one read of the year's catalogue.

#include "platform/data/Connection.h"
#include "rates/RateYear.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

struct Figure {
    double median = 0;
    double slowest = 0;
};

// Runs the work five times (the round number given to it) and times each run.
Figure Measure(const std::function<void(int round)>& work) {
    QList<double> ms;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        work(round);
        ms << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms.at(2), ms.last()};
}

void Require(const RateYearResult& result) {
    if (!result.ok()) {
        QTextStream(stderr) << result.text() << '\n';
        std::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TestDatabase db;
    db.createAtVersion(7);
    Connection& cn = db.connection();
    QTextStream out(stdout);
    QTemporaryDir dir;

    const Figure reference = Measure([&](int) {
        QSqlQuery q =
            cn.run(QStringLiteral("SELECT * FROM so_tabela_l WHERE sotl_rok_id = 1002 ORDER BY sotl_lp"));
        while (q.next()) {
        }
    });
    const Figure exporting =
        Measure([&](int round) { Require(ExportRateYear(cn, 2012, dir.filePath(QString::number(round)))); });
    const Figure importingNew = Measure([&](int round) {
        Require(ImportRateYear(cn, 2013 + round, dir.filePath(QString::number(round)), true));
    });
    const Figure importingExisting = Measure(
        [&](int round) { Require(ImportRateYear(cn, 2013, dir.filePath(QString::number(round)), false)); });
    const Figure copying = Measure([&](int round) { Require(CopyRateYear(cn, 2012, 2020 + round)); });

    const auto line = [&](const char* what, const Figure& f) {
        out << QString::fromUtf8(what) << ": median " << QString::number(f.median, 'f', 1) << " ms, slowest "
            << QString::number(f.slowest, 'f', 1) << " ms (aim < 2000 ms; "
            << QString::number(f.median / reference.median, 'f', 1) << " × the reference)\n";
    };
    out << "A full rate year: 1359 rows in 10 files (1054 waste catalogue rows, 67 substances, 192 "
           "engine-fuel "
           "pairs)\n";
    out << "reference, one read of the year's waste catalogue: median "
        << QString::number(reference.median, 'f', 1) << " ms\n";
    line("export of 2012 to a folder", exporting);
    line("import as a new year", importingNew);
    line("import into that year again (rows updated in place)", importingExisting);
    line("copy of 2012 into a new year", copying);
    return 0;
}
