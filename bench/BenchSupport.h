#pragma once

// What the benchmarks measure with: a timer's milliseconds, a window shown until painted, the median
// of a few runs (these machines are noisy), and the statement most of them fill.

#include "platform/data/Connection.h"
#include "statements/TdmfZest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <functional>

inline double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

inline void Paint(QWidget* window) {
    window->repaint();
    QApplication::processEvents();
}

inline double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The median of `runs` runs of `once`, each answering its milliseconds.
inline double MedianOf(int runs, const std::function<double()>& once) {
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << once();
    return Median(times);
}

// The entity "Huta" (key 2001) and its statement at the rates of 2012, entered through the statements
// module; answers the statement's key.
inline int NewStatement(Connection& cn, TdmfZest& dm) {
    cn.execute(
        QStringLiteral("INSERT INTO podmioty (pdm_id, pdm_gm_id, pdm_nazwa, pdm_adres, pdm_f_aktualny) "
                       "SELECT 2001, MIN(gm_id), 'Huta', 'ul. Hutnicza 1', 1 FROM gminy"));
    Query& z = *dm.qryZest();
    z.open();
    z.insert();
    z.fieldByName(QStringLiteral("z_pdm_id")).setValue(2001);
    z.fieldByName(QStringLiteral("z_rok_st_opl_id")).setValue(1002);
    z.post();
    return int(z.fieldByName(QStringLiteral("z_id")).asInteger());
}
