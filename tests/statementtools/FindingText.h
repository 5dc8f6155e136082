#pragma once

// The findings of a check as lines of text, for a test's failure message.

#include "statementtools/CheckStatement.h"

#include <QStringList>

inline QString Describe(const QList<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings)
        lines << QStringLiteral("%1 [%2] %3: %4 (%5)")
                     .arg(SeverityGroupTitle(f.severity), f.kind, f.where, f.what, f.todo);
    return lines.join(QLatin1Char('\n'));
}
