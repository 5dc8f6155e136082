#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// The program and its companion tool run as separate processes, as a user or a desktop runs them.

struct ProcessRun {
    int exitCode = -1; // -1 when it did not start or end in time, or crashed
    QString out;
    QString err;
};

// Runs ostoja-admin with the given words and waits for it to end.
ProcessRun RunAdmin(const QStringList& args, int timeoutMs = 120000);

// A copy of the program in `folder` (which must end with "/") with its configuration beside it,
// leading to the embedded database at `database`; returns the copy's path.
QString ProgramNextTo(const QString& folder, const QString& database);

// Starts ostoja-admin with the given words; false when it did not start.
bool StartAdmin(QProcess& process, const QStringList& args);

// Reads the process's standard output into `seen` until it holds `marker` (true), the process ends or
// `timeoutMs` pass.
bool WaitForOutput(QProcess& process, const QByteArray& marker, QByteArray& seen, int timeoutMs = 120000);
