/*
 * Runs the statement copy and check tools. Both parse the same words through Parse, open the
 * database through OpenStatementDatabase, and turn database errors into printed messages. copy may
 * first translate a rate year, given by name, into its key. check prints its findings grouped by
 * severity.
 */
#include "tools/StatementToolCommands.h"

#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "statementtools/CheckStatement.h"
#include "statementtools/CopyStatementToNextPeriod.h"
#include "tools/AdminIo.h"
#include "tools/DbCommands.h"
#include "tools/StatementCommands.h"

#include <optional>

namespace {

// rateYear is set only when --rate-year was given and parsed, and it is compared with the names
// from RateYearKeys.
struct Args {
    ConnectionTarget target;
    int zId = 0;
    std::optional<int> rateYear; // rok_nazwa
};

// DB ID [--rate-year YEAR] [--host H] [--port P] [--user U]; the password of a server from
// ISC_PASSWORD or the standard input. Returns an error text or an empty one.
QString Parse(const QStringList& args, bool allowRateYear, Args* out) {
    DatabaseWords words;
    const QString rateYear = QStringLiteral("--rate-year");
    // --rate-year is declared only when allowRateYear is true, so check rejects it as an unknown
    // option.
    if (QString error =
            ParseDatabaseWords(args, allowRateYear ? QStringList{rateYear} : QStringList{}, {}, &words);
        !error.isEmpty())
        return error;
    out->target = words.target;
    if (words.options.contains(rateYear)) {
        bool ok = false;
        out->rateYear = words.options.value(rateYear).toInt(&ok);
        if (!ok)
            return QStringLiteral("Rok stawek opłat musi być liczbą: %1").arg(words.options.value(rateYear));
    }
    const QStringList& positional = words.positional;
    bool ok = false;
    // The comma expression parses the second word into zId and then tests ok; with the wrong
    // number of words toInt is never called. Any integer passes here, including 0 and negatives.
    if (positional.size() != 2 || (out->zId = positional.at(1).toInt(&ok), !ok))
        return QStringLiteral("Podaj ścieżkę bazy danych i numer systemowy zestawienia.");
    out->target.database = positional.first();
    return ReadServerPassword(out->target);
}

} // namespace

int StatementCopyCommand(const QStringList& args) {
    Args a;
    if (const QString error = Parse(args, true, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenStatementDatabase(connection, a.target))
        return 1;
    try {
        int rokStOplId = 0;
        if (a.rateYear) {
            // Scans every key, so when two entries share a name the last one wins. rokStOplId
            // stays 0 when none matches.
            for (const auto& [id, name] : RateYearKeys(connection))
                if (name == *a.rateYear)
                    rokStOplId = id;
            // Here 0 only signals that no name matched. Without --rate-year, 0 is passed on to
            // CopyStatementToNextPeriod unchanged.
            if (rokStOplId == 0) {
                PrintErr(QStringLiteral("Rok %1 nie ma stawek opłat.").arg(*a.rateYear));
                return 1;
            }
        }
        const CopyResult result = CopyStatementToNextPeriod(connection, a.zId, rokStOplId);
        PrintOut(QStringLiteral("Utworzono: %1").arg(result.description));
        // The rows left out are listed after a count, each indented: "Pominięte wiersze (2):"
        // followed by two lines.
        if (!result.leftOut.isEmpty()) {
            PrintOut(QStringLiteral("Pominięte wiersze (%1):").arg(result.leftOut.size()));
            for (const QString& line : result.leftOut)
                PrintOut(QStringLiteral("  ") + line);
        }
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 1;
    }
    return 0;
}

// 2 when the database cannot be opened or the check throws, 0 for no findings, 1 for any finding.
int StatementCheckCommand(const QStringList& args) {
    Args a;
    if (const QString error = Parse(args, false, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenStatementDatabase(connection, a.target))
        return 2;
    QList<Finding> findings;
    try {
        findings = CheckStatement(connection, a.zId);
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 2;
    }
    if (findings.isEmpty()) {
        PrintOut(QStringLiteral("Zestawienie %1: nie znaleziono uwag.").arg(a.zId));
        return 0;
    }
    // Groups follow the order of kSeverities. A severity with no findings prints nothing, and each
    // heading carries its count: three findings of one severity give its title followed by "(3):".
    for (const FindingSeverity severity : kSeverities) {
        QStringList lines;
        for (const Finding& f : findings)
            if (f.severity == severity)
                lines << QStringLiteral("  %1: %2 %3").arg(f.where, f.what, f.todo);
        if (lines.isEmpty())
            continue;
        PrintOut(QStringLiteral("%1 (%2):").arg(SeverityGroupTitle(severity)).arg(lines.size()));
        for (const QString& line : lines)
            PrintOut(line);
    }
    return 1;
}
