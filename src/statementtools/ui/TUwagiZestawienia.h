#pragma once

#include "statementtools/CheckStatement.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TdmfZest;

// "Sprawdzenie zestawienia": the findings of the check of the current statement, grouped as errors,
// warnings and information, each with its place, what is wrong and what to do. A double click on a
// finding opens the window where it is put right, on its row, and the statement is checked again
// when that window closes; "Sprawdź ponownie" checks it again at once.
class TUwagiZestawienia : public QDialog {
    Q_OBJECT
public:
    TUwagiZestawienia(TdmfZest& dm, QWidget* parent = nullptr);

    // Runs the check and shows the findings.
    void Sprawdz();
    const QList<Finding>& findings() const { return findings_; }
    QTreeWidget* lstUwagi() const { return lstUwagi_; }
    // Opens the window of the finding shown in the item, when it has one.
    void OtworzUwage(QTreeWidgetItem* item);

    static void Pokaz(TdmfZest& dm, QWidget* parent);

private:
    QPointer<TdmfZest> dm_;
    QList<Finding> findings_;
    QLabel* lblWynik_;
    QTreeWidget* lstUwagi_;
};
