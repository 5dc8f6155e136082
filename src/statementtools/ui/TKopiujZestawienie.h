#pragma once

#include "forms/ui/TbcDialogT1.h"
#include "statementtools/CopyStatementToNextPeriod.h"

class QComboBox;
class TdmfZest;

// "Kopiuj na następny okres": says which half-year the current statement is copied to and asks for the
// rate year of the copy (the year's own rates when it has them, otherwise the newest ones).
class TKopiujZestawienie : public TbcDialogT1 {
    Q_OBJECT
public:
    TKopiujZestawienie(const QString& from, const NextPeriod& next,
                       const QList<std::pair<int, int>>& rateYears, QWidget* parent = nullptr);

    QComboBox* cmbRokStOpl() const { return cmbRokStOpl_; }
    int rokStOplId() const;

    // Asks, copies the current statement of the module and tells what was made and left out. Answers
    // the new statement's key, 0 when nothing was made (cancelled or refused, with the reason shown).
    static int Kopiuj(TdmfZest& dm, QWidget* parent);

private:
    QComboBox* cmbRokStOpl_;
};
