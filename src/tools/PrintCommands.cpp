/*
 * Runs the print command: it parses the words into a statement number, an output folder, an
 * optional TERYT code and --replace, then opens the database. It checks that the database is at
 * schema version 7 and that the statement exists, then prepares every printout of the statement in
 * memory before any file is written. Each prepared report gets a PDF path in the output folder
 * that is unique within the run and usable on any file system. Only after that, and after checking
 * that no target exists unless --replace is given, is the folder created and the files written in
 * order. MakeAdminApplication runs before all of this and picks the application object that
 * printing needs.
 */
#include "tools/PrintCommands.h"

#include "app/AllPrintouts.h"
#include "app/TdmfDB.h"
#include "platform/Console.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/report/ReportRenderer.h"
#include "print/StatementPrintouts.h"
#include "tools/AdminIo.h"
#include "tools/DbCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <cstring>

namespace {

// The parsed words. After a successful Parse, zId is positive and out is not empty. teryt is
// trimmed and stays empty when --voivodeship is absent.
struct PrintArgs {
    ConnectionTarget target;
    int zId = 0;
    QString out;
    QString teryt;
    bool replace = false;
};

// Fills *out step by step and stops at the first error, so out may be partly filled; the caller
// reads it only when the answer is empty. The password is read last, so a wrong word never waits
// on standard input.
QString Parse(const QStringList& args, PrintArgs* out) {
    DatabaseWords words;
    const QString outOption = QStringLiteral("--out"), voivodeship = QStringLiteral("--voivodeship");
    if (QString error =
            ParseDatabaseWords(args, {outOption, voivodeship}, {QStringLiteral("--replace")}, &words);
        !error.isEmpty())
        return error;
    out->target = words.target;
    out->out = words.options.value(outOption);
    out->teryt = words.options.value(voivodeship).trimmed();
    // Only --replace is declared as a flag, so any flag present is that one.
    out->replace = !words.flags.isEmpty();
    const QStringList& positional = words.positional;
    if (positional.size() != 2)
        return QStringLiteral("Podaj ścieżkę bazy danych i numer zestawienia.");
    out->target.database = positional.at(0);
    bool ok = false;
    out->zId = positional.at(1).toInt(&ok);
    // toInt sets ok to false for text such as "12a" or an empty word; "0" or "-3" parse with ok
    // true but fail the second test.
    if (!ok || out->zId <= 0)
        return QStringLiteral("Numer zestawienia musi być liczbą całkowitą większą od zera: %1")
            .arg(positional.at(1));
    if (out->out.isEmpty())
        return QStringLiteral("Podaj katalog na pliki PDF (--out KATALOG).");
    return ReadServerPassword(out->target);
}

// A file name from a printout's name: Polish letters kept, characters that no file system takes
// replaced, not too long.
QString FileName(const QString& name) {
    // Static, so the pattern is compiled once. It matches backslash, slash, colon, star, question
    // mark, double quote, angle brackets, bar and the control characters, and each match becomes
    // one underscore.
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString result = name;
    result.replace(forbidden, QStringLiteral("_"));
    // simplified trims and collapses whitespace runs before the cut to 150 characters: "A/B:  C."
    // becomes "A_B_  C.", then "A_B_ C.", and the loop below makes it "A_B_ C".
    result = result.simplified().left(150);
    // Also removes dots or spaces left at the end by the cut. A name made only of dots ends up
    // empty and falls back to "wydruk".
    while (result.endsWith(QLatin1Char('.')) || result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("wydruk") : result;
}

// A laid-out report with the path it will be written to, so that every printout is prepared before
// the existence check and before the first write.
struct Prepared {
    QString path;
    PreparedReport report;
};

} // namespace

// Exit code 2 for an unknown TERYT code. Exit code 1 for an unopenable database, a wrong version,
// an unknown statement, existing files, a folder that cannot be made, a database error or a failed
// write. Exit code 0 when files are written or when there is nothing to print.
int PrintCommand(const QStringList& args) {
    PrintArgs a;
    if (const QString error = Parse(args, &a); !error.isEmpty())
        return Refuse(error);
    Connection connection(QStringLiteral("ostoja-admin"));
    if (!OpenExistingDatabase(connection, a.target))
        return 1;
    std::vector<Prepared> files;
    try {
        // Any version other than 7, older or newer, ends with exit code 1 before the statement is
        // looked up.
        if (const int version = ReadSchemaVersion(connection); version != 7) {
            PrintErr(QStringLiteral("Baza danych jest w wersji %1; wydruki wymagają wersji 7 (ostoja-admin "
                                    "upgrade).")
                         .arg(version));
            return 1;
        }
        // zId is an int already checked to be positive, so formatting it into the SQL adds only
        // digits.
        if (connection
                .selectValue(QStringLiteral("SELECT COUNT(*) FROM zestawienia WHERE z_id = %1").arg(a.zId))
                .toInt() == 0) {
            PrintErr(QStringLiteral("Nie ma zestawienia o numerze %1.").arg(a.zId));
            return 1;
        }
        // wojId 0 means no voivodeship filter; AddWastePrintouts, for one, takes every site of the
        // statement when it is 0.
        StatementPrintoutRequest request{a.zId, 0};
        if (!a.teryt.isEmpty()) {
            QSqlQuery q = connection.run(
                QStringLiteral("SELECT woj_id FROM wojewodztwa WHERE woj_identyfikator = ?"), {a.teryt});
            if (!q.next()) {
                PrintErr(QStringLiteral("Nie ma województwa o kodzie TERYT %1.").arg(a.teryt));
                return 2;
            }
            request.wojId = q.value(0).toInt();
        }
        RegisterAllStatementPrintouts();
        QSet<QString> names;
        for (StatementPrintout& printout : CollectStatementPrintouts(connection, request)) {
            Prepared file;
            // A printout whose Prepare answers false gets no file and no name, so it takes no slot
            // in the numbering below.
            if (!printout.print->Prepare(&file.report))
                continue;
            // Two places of one name keep apart: "…", "… (2)", …
            const QString base = FileName(printout.fileName);
            QString name = base;
            // Names are compared lower-cased, so "Tabela" and "tabela" clash as they would on a
            // case-blind file system: the second becomes "tabela (2)", a third "tabela (3)". Each
            // attempt is built from the base, not from the last numbered name.
            for (int n = 2; names.contains(name.toLower()); ++n)
                name = QStringLiteral("%1 (%2)").arg(base).arg(n);
            names.insert(name.toLower());
            file.path = QDir(a.out).filePath(name + QStringLiteral(".pdf"));
            files.push_back(std::move(file));
        }
    } catch (const DataError& e) {
        PrintErr(e.message());
        return 1;
    }
    // Not an error: the command ends with 0 without creating the folder.
    if (files.empty()) {
        PrintOut(QStringLiteral("Zestawienie %1 nie ma danych do wydruku; nie zapisano żadnego pliku.")
                     .arg(a.zId));
        return 0;
    }
    // Every clash is listed before refusing, and the refusal comes before mkpath, so a refused run
    // leaves the disk untouched.
    if (!a.replace) {
        QStringList existing;
        for (const Prepared& file : files)
            if (QFileInfo::exists(file.path))
                existing << file.path;
        if (!existing.isEmpty()) {
            for (const QString& path : existing)
                PrintErr(QStringLiteral("Plik już istnieje: %1").arg(path));
            PrintErr(QStringLiteral("Nie zapisano żadnego pliku. Aby zastąpić istniejące pliki, dodaj opcję "
                                    "--replace."));
            return 1;
        }
    }
    // mkpath also succeeds when the folder already exists, and it creates missing parent folders.
    if (!QDir().mkpath(a.out)) {
        PrintErr(QStringLiteral("Nie można utworzyć katalogu: %1").arg(a.out));
        return 1;
    }
    // Files are written in collection order. On the first failure the command stops; files written
    // before it stay on disk and have already been listed.
    for (const Prepared& file : files) {
        QString error;
        if (!WriteReportPdf(file.report, file.path, &error)) {
            PrintErr(QStringLiteral("Nie można zapisać pliku %1: %2").arg(file.path, error));
            return 1;
        }
        PrintOut(file.path);
    }
    return 0;
}

// Reads argv[1] directly because no application object exists yet to parse the arguments. Only an
// exact "print" as the first word gets the GUI application.
std::unique_ptr<QCoreApplication> MakeAdminApplication(int& argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "print") == 0) {
        UseDeterministicPdfOutput();
        // Set only when unset, so a platform chosen in the environment is kept. It has to be set
        // before the QGuiApplication below is constructed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}
