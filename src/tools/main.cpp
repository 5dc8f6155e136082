// ostoja-admin: prepares what the program only reads — databases and configuration files.

#include "tools/BackupCommands.h"
#include "tools/ConfigCommands.h"
#include "tools/DbCommands.h"
#include "tools/PrintCommands.h"
#include "tools/RatesCommands.h"
#include "tools/StatementCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <map>

namespace {

// Printed to stderr with exit 2 when there are no words or the command is unknown, and to stdout
// with exit 0 for --help or -h. It is decoded as UTF-8 because of the Polish letters.
const char* const kUsage =
    "Użycie:\n"
    "  ostoja-admin create-db ŚCIEŻKA [--host H] [--port P] [--user U]\n"
    "  ostoja-admin version ŚCIEŻKA [--host H] [--port P] [--user U]\n"
    "  ostoja-admin upgrade ŚCIEŻKA [--to N] [--host H] [--port P] [--user U]\n"
    "  ostoja-admin encrypt-password\n"
    "  ostoja-admin write-ini ŚCIEŻKA [--embedded] [--host H] [--port P] --database D [--user U]\n"
    "  ostoja-admin show-config ŚCIEŻKA [--reveal]\n"
    "  ostoja-admin rates export ŚCIEŻKA ROK FOLDER [--host H] [--port P] [--user U]\n"
    "  ostoja-admin rates import ŚCIEŻKA ROK FOLDER [--new] [--host H] [--port P] [--user U]\n"
    "  ostoja-admin print ŚCIEŻKA NR_ZESTAWIENIA --out KATALOG [--voivodeship TERYT] [--replace]\n"
    "                     [--host H] [--port P] [--user U]\n"
    "  ostoja-admin statement list ŚCIEŻKA\n"
    "  ostoja-admin statement export ŚCIEŻKA NUMER [--out PLIK]\n"
    "  ostoja-admin statement import ŚCIEŻKA PLIK [--check]\n"
    "  ostoja-admin statement copy ŚCIEŻKA NUMER [--rate-year ROK] [--host H] [--port P] [--user U]\n"
    "  ostoja-admin statement check ŚCIEŻKA NUMER [--host H] [--port P] [--user U]\n"
    "  ostoja-admin backup ŚCIEŻKA PLIK_KOPII [--host H] [--port P] [--user U]\n"
    "  ostoja-admin restore PLIK_KOPII ŚCIEŻKA [--replace] [--host H] [--port P] [--user U]\n"
    "Na serwerze plik kopii zapasowej jest plikiem serwera, jak ścieżka bazy danych.\n"
    "Hasło do serwera bazy danych: zmienna środowiskowa ISC_PASSWORD albo standardowe wejście.\n";

} // namespace

int main(int argc, char* argv[]) {
    // Created first: the kind of application depends on the command word, and arguments() below
    // needs an application to exist.
    const auto app = MakeAdminApplication(argc, argv);
    // Command words are matched exactly, case included. Each handler gets the words after its name
    // and returns the exit code.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("create-db"), CreateDbCommand},
        {QStringLiteral("version"), VersionCommand},
        {QStringLiteral("upgrade"), UpgradeCommand},
        {QStringLiteral("encrypt-password"), EncryptPasswordCommand},
        {QStringLiteral("write-ini"), WriteIniCommand},
        {QStringLiteral("show-config"), ShowConfigCommand},
        {QStringLiteral("rates"), RatesCommand},
        {QStringLiteral("print"), PrintCommand},
        {QStringLiteral("statement"), StatementCommand},
        {QStringLiteral("backup"), BackupCommand},
        {QStringLiteral("restore"), RestoreCommand},
    };
    QStringList args = app->arguments().mid(1);
    // Only the first word is tested for help, so a "-h" after a command name goes to that command.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        QTextStream(args.isEmpty() ? stderr : stdout) << QString::fromUtf8(kUsage);
        return args.isEmpty() ? 2 : 0;
    }
    // takeFirst leaves the rest as the command's words: "statement list BAZA" gives the name
    // "statement" and the words "list", "BAZA".
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        QTextStream(stderr) << QStringLiteral("Nieznane polecenie: %1\n").arg(name)
                            << QString::fromUtf8(kUsage);
        return 2;
    }
    return command->second(args);
}
