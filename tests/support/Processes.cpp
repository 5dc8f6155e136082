/*
 * Starts the admin tool and a copy of the program as child processes. RunAdmin and ProgramNextTo
 * wait for the tool to end. StartAdmin and WaitForOutput leave it running and read its output in
 * pieces.
 */
#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

ProcessRun RunAdmin(const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(QStringLiteral(OSTOJA_ADMIN_PATH), args);
    // Closing standard input gives the tool end of input at once, so nothing it reads can block.
    p.closeWriteChannel();
    ProcessRun run;
    if (!p.waitForFinished(timeoutMs)) {
        // On timeout the child is killed and reaped, and exitCode keeps -1.
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.exitCode = p.exitCode();
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

QString ProgramNextTo(const QString& folder, const QString& database) {
    // The program reads the configuration named after itself in its own folder.
    const QString program = folder + QStringLiteral("ostoja");
    // QFile::copy does not overwrite, so a copy left from an earlier run is removed first.
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(OSTOJA_PROGRAM_PATH), program))
        return QString();
    QProcess writeIni;
    writeIni.start(QStringLiteral(OSTOJA_ADMIN_PATH),
                   {QStringLiteral("write-ini"), folder + QStringLiteral("ostoja.ini"),
                    QStringLiteral("--embedded"), QStringLiteral("--database"), database,
                    QStringLiteral("--user"), QStringLiteral("SYSDBA")});
    writeIni.write("masterkey");
    writeIni.closeWriteChannel();
    if (!writeIni.waitForFinished(30000) || writeIni.exitCode() != 0)
        return QString();
    return program;
}

bool StartAdmin(QProcess& process, const QStringList& args) {
    process.start(QStringLiteral(OSTOJA_ADMIN_PATH), args);
    return process.waitForStarted();
}

bool WaitForOutput(QProcess& process, const QByteArray& marker, QByteArray& seen, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!seen.contains(marker) && !deadline.hasExpired() && process.state() == QProcess::Running) {
        // Short waits let the deadline and the end of the process be checked. Output accumulates
        // in seen, so a marker split across reads is still found.
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
    }
    return seen.contains(marker);
}
