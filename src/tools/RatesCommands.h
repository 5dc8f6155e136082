#pragma once

#include <QStringList>

// ostoja-admin rates export DB YEAR DIR | rates import DB YEAR DIR [--new]: the rate tables of a year
// as CSV files and back. Exit code 0 on success, 1 when the work is refused (each problem printed on
// a line of its own, nothing written), 2 for wrong words.
int RatesCommand(const QStringList& args);
