#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the program as the user closing it would. The embedded engine's
// library installs handlers of its own for SIGTERM and SIGINT when the first database is attached
// (and then ignores them), so these are installed at start and again after the first connection.
//
// The handler only records the signal and wakes the event loop through a pipe; work that runs without
// the event loop (an upgrade step, a restore) asks `Requested()` between its steps.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; a later call installs them again (after the engine has taken the signals
    // over) and returns the same object. The object lives as long as the process and reports each
    // signal from the event loop of the main thread.
    static ShutdownSignals& Install();

    // True once one of the signals has arrived.
    static bool Requested();
    // The signal that arrived first, 0 when none did.
    static int Signal();

signals:
    void received(int signal);

private:
    ShutdownSignals();
    void readPipe();

    QSocketNotifier* notifier_;
};
