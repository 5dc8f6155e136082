/*
 * A dialog that edits one row of a data set attached to dsMain; Save accepts and Cancel rejects,
 * and both end in done(). On acceptance done() first commits every bound field, then posts the
 * edit, and on every path that gets far enough it cancels any edit still pending before closing.
 * BindEntry must run before the dialog is used so that dsMain has a data set.
 */
#include "forms/ui/TbcKsiegaPozycja.h"

#include "platform/ui/FocusFirstInput.h"

#include "forms/DataHelpers.h"
#include "platform/data/DataError.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/FieldBinding.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TbcKsiegaPozycja::TbcKsiegaPozycja(QWidget* parent)
    : QDialog(parent), dsMain(new DataSource(this)), content_(new QVBoxLayout),
      btnZapisz_(new QPushButton(QStringLiteral("&Zapisz"), this)),
      btnAnuluj_(new QPushButton(QStringLiteral("&Anuluj"), this)) {
    setObjectName(QStringLiteral("TbcKsiegaPozycja"));
    // The dialog deletes itself once closed, so nothing may keep a pointer to it past done().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Pozycja księgi"));
    btnZapisz_->setObjectName(QStringLiteral("btnZapisz"));
    btnAnuluj_->setObjectName(QStringLiteral("btnAnuluj"));
    btnZapisz_->setToolTip(QStringLiteral("Zapisz zmiany i zamknij formularz"));
    btnAnuluj_->setToolTip(QStringLiteral("Zamknij formularz bez zapisu zmian"));
    // As the default button, Save is what Enter triggers.
    btnZapisz_->setDefault(true);
    connect(btnZapisz_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnZapisz_);
    buttons->addWidget(btnAnuluj_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content_, 1);
    layout->addLayout(buttons);
}

void TbcKsiegaPozycja::BindEntry(QObject* dataModule, Query* dataSet) {
    dataModule_ = dataModule;
    dsMain->setDataSet(dataSet);
}

void TbcKsiegaPozycja::done(int result) {
    if (result == QDialog::Accepted) {
        // A bound field that refuses its value keeps the dialog open with the edit untouched.
        if (!FieldBinding::commitAll(this))
            return;
        bool deletedElsewhere = false;
        // The flag is set inside the command before the error is rethrown, so after a failed
        // command it tells a row deleted on another workstation from any other failure.
        if (!RunDataCommand([this, &deletedElsewhere] {
                try {
                    PostIfEditing(*dsMain);
                } catch (const DataError& e) {
                    deletedElsewhere = e.sqlCode() == SqlCode::RowNotFound;
                    throw;
                }
            })) {
            // A row that another workstation deleted cannot be saved; the list shows what is stored.
            if (!deletedElsewhere)
                return;
            // The dialog then closes as cancelled, and the edit that could not be posted is
            // cancelled below.
            result = QDialog::Rejected;
        }
    }
    // After a successful post there is nothing left to cancel; after a rejection the pending
    // changes are discarded. If cancelling fails, the dialog stays open.
    if (!RunDataCommand([this] { CancelIfEditing(*dsMain); }))
        return;
    QDialog::done(result);
}

// focusPlaced_ is set only when FocusFirstInput succeeds, so a failed attempt is retried on the
// next show.
void TbcKsiegaPozycja::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The record opens ready for typing in its first field, not on a button.
    if (!focusPlaced_)
        focusPlaced_ = FocusFirstInput(this);
}
