// Statement files on a version-7 database: writing a statement with 1 000 fee rows (Table A, 100
// installations with 10 substances each, entered through the statement module) and importing that
// file into a fresh database through the same module, each against its aim of 2 s (medians of three
// runs), with one read of the statement's fee rows as the reference for the machine's speed.

#include "BenchSupport.h"
#include "platform/data/Connection.h"
#include "statementfile/StatementFileWriter.h"
#include "statementfile/StatementImport.h"
#include "support/ScriptedMessages.h"
#include "support/StatementBuilder.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ScopedScriptedMessages messages;
    QTextStream out(stdout);

    TestDatabase source;
    source.createAtVersion(7);
    Connection& cn = source.connection();
    int zId = 0;
    {
        StatementBuilder builder(cn);
        zId = builder.statement();
        Connection::Transaction transaction(cn);
        builder.tableA(100, 1, 10);
        transaction.commit();
    }
    const int rows = cn.selectValue(QStringLiteral("SELECT COUNT(*) FROM oplaty_ta")).toInt();

    constexpr int kRuns = 3;
    QList<double> exports, imports, reads;
    QByteArray file;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        file = ExportStatement(cn, zId);
        exports << Ms(timer);
        timer.restart();
        QSqlQuery q =
            cn.run(QStringLiteral("SELECT * FROM oplaty_ta INNER JOIN zrodla_wprow_subst ON zws_id = "
                                  "ota_zws_id INNER JOIN instalacje_dzialalnosci ON ild_id = zws_ild_id"));
        while (q.next()) {
        }
        reads << Ms(timer);
    }
    bool imported = true;
    for (int run = 0; run < kRuns; ++run) {
        TestDatabase target;
        target.createAtVersion(7);
        Connection& targetCn = target.connection();
        QElapsedTimer timer;
        timer.start();
        const StatementImportResult result = ImportStatement(targetCn, file);
        imports << Ms(timer);
        if (!result.ok()) {
            out << QStringLiteral("import failed: %1\n").arg(result.error);
            imported = false;
        }
        SetMainConnection(&cn);
    }
    const double exportMs = Median(exports);
    const double importMs = Median(imports);
    const double readMs = Median(reads);
    out << QStringLiteral("statement with %1 fee rows, file of %2 kB, medians of %3 runs\n")
               .arg(rows)
               .arg(file.size() / 1024)
               .arg(kRuns);
    out << QStringLiteral("export: %1 ms (aim < 2000 ms)\n").arg(exportMs, 0, 'f', 1);
    out << QStringLiteral("import into a fresh database: %1 ms (aim < 2000 ms)\n").arg(importMs, 0, 'f', 1);
    out << QStringLiteral("reference, the fee rows read once: %1 ms (export %2 ×, import %3 ×)\n")
               .arg(readMs, 0, 'f', 1)
               .arg(exportMs / readMs, 0, 'f', 0)
               .arg(importMs / readMs, 0, 'f', 0);
    if (!messages.shown.isEmpty())
        out << QStringLiteral("unexpected messages: %1\n").arg(messages.log().join(QLatin1Char('\n')));
    return imported && exportMs < 2000 && importMs < 2000 ? 0 : 1;
}
