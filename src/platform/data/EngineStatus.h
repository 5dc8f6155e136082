#pragma once

#include <QString>

#include <ibase.h>

// The engine's text for a status vector of the client library, one line per entry.
inline QString EngineMessage(const ISC_STATUS* status) {
    QString text;
    const ISC_STATUS* p = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}
