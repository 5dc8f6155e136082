#pragma once

#include "app/TRConProp.h"

#include <QByteArray>
#include <QString>

// Reads section "database" of the configuration file. programFolder ends with a path separator.
// Throws std::runtime_error (Polish text) when the file cannot be read.
TRConProp ReadConfiguration(const QString& iniPath, const QString& programFolder);
// The same from the file's content (UTF-8, with or without a byte-order mark).
TRConProp ParseConfiguration(QByteArray content, const QString& programFolder);
