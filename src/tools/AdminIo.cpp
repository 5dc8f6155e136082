/*
 * Console helpers for ostoja-admin. They read a password either from the terminal without echo or
 * from piped standard input, validate a TCP port, and print a refusal that answers exit code 2.
 */
#include "tools/AdminIo.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// Reads a line from the terminal without echoing it.
QByteArray ReadFromTerminal() {
    std::fputs("Hasło: ", stderr);
    std::fflush(stderr);
    termios saved{};
    // Echo is turned off only when the terminal's attributes could be read, and only then are they
    // restored.
    const bool echoOff = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (echoOff) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before the prompt that has not been read yet.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QByteArray line;
    // Reading stops at the first newline or at end of input, and the newline is not kept.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        line.append(static_cast<char>(c));
    }
    if (echoOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    std::fputs("\n", stderr);
    return line;
}

} // namespace

std::optional<QString> ReadPassword() {
    QByteArray bytes;
    if (isatty(STDIN_FILENO)) {
        bytes = ReadFromTerminal();
    } else {
        QFile in;
        // From a pipe the whole input is read, so any inner line breaks stay in the password.
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            PrintErr(QStringLiteral("Nie można odczytać hasła ze standardowego wejścia."));
            return std::nullopt;
        }
        bytes = in.readAll();
    }
    // "\r\n" is tested first so that both bytes go. Only one line end is removed, so "abc\n\n"
    // gives "abc\n".
    if (bytes.endsWith("\r\n")) {
        bytes.chop(2);
    } else if (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString password = utf8.decode(bytes);
    // Invalid UTF-8 is refused instead of being passed on with replacement characters.
    if (utf8.hasError()) {
        PrintErr(QStringLiteral("Hasło na standardowym wejściu nie jest poprawnym tekstem UTF-8."));
        return std::nullopt;
    }
    return password;
}

std::optional<int> ParsePort(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // toInt fails on non-digits and on an empty text. The range test rejects, for example, "0" and
    // "65536".
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

int Refuse(const QString& reason) {
    PrintErr(reason);
    return 2;
}
