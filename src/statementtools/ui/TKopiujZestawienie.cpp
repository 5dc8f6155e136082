/*
 * Dialog for copying a statement to the next half-year. Kopiuj reads the current statement's key
 * and period from the module, then takes the target period from FindNextPeriod and the choice of
 * rate years from RateYearKeys. It shows the dialog and, on acceptance, calls
 * CopyStatementToNextPeriod with the chosen year, then reports what was made and left out. Any
 * DataError on the way is shown as an error and yields 0.
 */
#include "statementtools/ui/TKopiujZestawienie.h"

#include "platform/Messages.h"
#include "platform/data/DataError.h"
#include "platform/data/Query.h"
#include "statements/TdmfZest.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TKopiujZestawienie::TKopiujZestawienie(const QString& from, const NextPeriod& next,
                                       const QList<std::pair<int, int>>& rateYears, QWidget* parent)
    : TbcDialogT1(parent), cmbRokStOpl_(new QComboBox(this)) {
    setObjectName(QStringLiteral("TKopiujZestawienie"));
    setWindowTitle(QStringLiteral("Kopiuj na następny okres"));
    auto* text = new QLabel(QStringLiteral("Zestawienie za %1 zostanie skopiowane na %2 %3: te same miejsca, "
                                           "pozwolenia i wiersze opłat, bez ilości i kwot.")
                                .arg(from, next.prNazwa)
                                .arg(next.rokNazwa),
                            this);
    text->setWordWrap(true);
    contentLayout()->addWidget(text);
    auto* form = new QFormLayout;
    cmbRokStOpl_->setObjectName(QStringLiteral("cmbRokStOpl"));
    cmbRokStOpl_->setToolTip(QStringLiteral("Rok, którego stawki opłat przyjmie nowe zestawienie"));
    // Each item shows rok_nazwa and keeps rok_id as its data. The default year's item is made
    // current. If no item matches, the first added item stays current.
    for (const auto& [id, name] : rateYears) {
        cmbRokStOpl_->addItem(QString::number(name), id);
        if (id == next.rokStOplId)
            cmbRokStOpl_->setCurrentIndex(cmbRokStOpl_->count() - 1);
    }
    form->addRow(QStringLiteral("Rok stawek opłat:"), cmbRokStOpl_);
    contentLayout()->addLayout(form);
    btnOK()->setText(QStringLiteral("&Kopiuj"));
}

// An empty combo gives an invalid QVariant, and toInt turns it into 0, which
// CopyStatementToNextPeriod takes as its default rate year.
int TKopiujZestawienie::rokStOplId() const {
    return cmbRokStOpl_->currentData().toInt();
}

int TKopiujZestawienie::Kopiuj(TdmfZest& dm, QWidget* parent) {
    const Query& z = *dm.qryZest();
    // With no current statement row, nothing is asked or shown and 0 is returned.
    if (!z.isActive() || z.recNo() < 0)
        return 0;
    const int zId = int(z.fieldByName(QStringLiteral("z_id")).asInteger());
    const QString from =
        QStringLiteral("%1 %2").arg(z.fieldByName(QStringLiteral("pr_nazwa")).asString().trimmed(),
                                    z.fieldByName(QStringLiteral("rok_nazwa")).asString());
    CopyResult result;
    try {
        const NextPeriod next = FindNextPeriod(dm.connection(), zId);
        TKopiujZestawienie dialog(from, next, RateYearKeys(dm.connection()), parent);
        // The dialog is built only after FindNextPeriod succeeded, so a missing next year is
        // reported before anything is asked.
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        result = CopyStatementToNextPeriod(dm.connection(), zId, dialog.rokStOplId());
    } catch (const DataError& e) {
        AppMessages().error(e.message());
        return 0;
    }
    QString text = QStringLiteral("Utworzono: %1.").arg(result.description);
    // Lists the skipped rows under their count, one line each, after the description of the new
    // statement.
    if (!result.leftOut.isEmpty())
        text += QStringLiteral("\n\nPominięte wiersze (%1):\n%2")
                    .arg(result.leftOut.size())
                    .arg(result.leftOut.join(QLatin1Char('\n')));
    AppMessages().information(text);
    return result.zId;
}
