/*
 * The first of SIGTERM, SIGINT and SIGHUP is recorded in an atomic flag, and every signal is
 * written as one byte into a self-pipe. A socket notifier on the pipe's read end lets readPipe
 * emit received() from the event loop. Install creates the one object on its first call and sets
 * the handlers on every call.
 */
#include "platform/ShutdownSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t firstSignal = 0;

// Only what is safe in a signal handler: an atomic store and a write to a non-blocking pipe.
void OnSignal(int signal) {
    // Later signals leave the recorded first one alone, but each one still goes through the pipe.
    if (firstSignal == 0)
        firstSignal = signal;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

} // namespace

ShutdownSignals::ShutdownSignals() : notifier_(nullptr) {
    if (::pipe(wakePipe) != 0)
        return;
    // With non-blocking ends, a full pipe makes the handler's write fail instead of hanging, and
    // the read loop stops once the pipe is empty. Close-on-exec keeps both ends out of started
    // child processes.
    for (int fd : wakePipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::readPipe);
}

ShutdownSignals& ShutdownSignals::Install() {
    static ShutdownSignals* instance = new ShutdownSignals(); // lives until the process ends
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return *instance;
}

bool ShutdownSignals::Requested() {
    return firstSignal != 0;
}

int ShutdownSignals::Signal() {
    return firstSignal;
}

void ShutdownSignals::readPipe() {
    char bytes[16];
    ssize_t n;
    while ((n = ::read(wakePipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
}
