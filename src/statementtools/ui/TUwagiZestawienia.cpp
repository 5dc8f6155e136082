/*
 * Dialog that lists the findings of CheckStatement for the module's current statement. Sprawdz
 * runs the check, keeps the result in findings_, and builds one top-level group per severity, in
 * kSeverities order, with a child item per finding. Each child stores its finding's index in
 * findings_ under kIndexRole. A double click reads that index back, opens the finding's window
 * through OpenFindingWindow, marks the module content changed and runs the check again, which
 * rebuilds the whole tree.
 */
#include "statementtools/ui/TUwagiZestawienia.h"

#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "statements/TdmfZest.h"
#include "statementtools/ui/StatementToolWindows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The item's finding: its index among the findings, kept in the first column.
constexpr int kIndexRole = Qt::UserRole + 1;

} // namespace

TUwagiZestawienia::TUwagiZestawienia(TdmfZest& dm, QWidget* parent)
    : QDialog(parent), dm_(&dm), lblWynik_(new QLabel(this)), lstUwagi_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("TUwagiZestawienia"));
    setWindowTitle(QStringLiteral("Sprawdzenie zestawienia"));
    auto* layout = new QVBoxLayout(this);
    lblWynik_->setObjectName(QStringLiteral("lblWynik"));
    layout->addWidget(lblWynik_);
    lstUwagi_->setObjectName(QStringLiteral("lstUwagi"));
    lstUwagi_->setHeaderLabels(
        {QStringLiteral("Miejsce"), QStringLiteral("Uwaga"), QStringLiteral("Co zrobić")});
    lstUwagi_->setToolTip(
        QStringLiteral("Dwukrotne kliknięcie otwiera okno, w którym można poprawić wskazany wiersz"));
    lstUwagi_->setWordWrap(true);
    lstUwagi_->setUniformRowHeights(false);
    lstUwagi_->header()->setStretchLastSection(true);
    layout->addWidget(lstUwagi_, 1);
    connect(lstUwagi_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OtworzUwage(item); });

    auto* buttons = new QDialogButtonBox(this);
    auto* again = buttons->addButton(QStringLiteral("&Sprawdź ponownie"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("btnSprawdzPonownie"));
    auto* close = buttons->addButton(QStringLiteral("&Zamknij"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnZamknij"));
    connect(again, &QPushButton::clicked, this, &TUwagiZestawienia::Sprawdz);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1000, 560);
    lstUwagi_->setColumnWidth(0, 360);
    lstUwagi_->setColumnWidth(1, 360);
    // The first check runs in the constructor, so the list is filled before the dialog is shown.
    Sprawdz();
}

void TUwagiZestawienia::Sprawdz() {
    // Both the tree and findings_ are emptied first, so stored indices can never point at findings
    // of an earlier check.
    lstUwagi_->clear();
    findings_.clear();
    // dm_ is a QPointer, so it reads as null once the module has been destroyed.
    if (!dm_ || !dm_->qryZest()->isActive() || dm_->qryZest()->recNo() < 0)
        return;
    const int zId = int(dm_->qryZest()->fieldByName(QStringLiteral("z_id")).asInteger());
    // When the check throws, RunDataCommand answers false and the tree stays empty.
    if (!RunDataCommand([&] { findings_ = CheckStatement(dm_->connection(), zId); }))
        return;
    if (findings_.isEmpty()) {
        lblWynik_->setText(QStringLiteral("Nie znaleziono uwag."));
        return;
    }
    QStringList counts;
    // Each severity pass scans all findings, so within a group the findings keep the order the
    // check returned.
    for (const FindingSeverity severity : kSeverities) {
        auto* group = new QTreeWidgetItem(lstUwagi_);
        int n = 0;
        for (int i = 0; i < findings_.size(); ++i) {
            const Finding& f = findings_.at(i);
            if (f.severity != severity)
                continue;
            auto* item = new QTreeWidgetItem(group, {f.where, f.what, f.todo});
            // The index is the finding's position in findings_, not its row within the group.
            item->setData(0, kIndexRole, i);
            for (int c = 0; c < 3; ++c)
                item->setToolTip(c, item->text(c));
            ++n;
        }
        // A group that got no findings is deleted, so only severities that occur are shown. The
        // label joins the group titles, such as "<title> (2), <title> (1)".
        if (n == 0) {
            delete group;
            continue;
        }
        group->setText(0, QStringLiteral("%1 (%2)").arg(SeverityGroupTitle(severity)).arg(n));
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
        counts << group->text(0);
    }
    lblWynik_->setText(QStringLiteral("Znalezione uwagi: %1.").arg(counts.join(QStringLiteral(", "))));
}

void TUwagiZestawienia::OtworzUwage(QTreeWidgetItem* item) {
    if (!item || !dm_)
        return;
    const QVariant index = item->data(0, kIndexRole);
    // Group items carry no kIndexRole data, so double-clicking a group does nothing. The bound
    // check refuses an index that is no longer in findings_.
    if (!index.isValid() || index.toInt() >= findings_.size())
        return;
    // The finding is copied because the following Sprawdz clears findings_.
    const Finding finding = findings_.at(index.toInt());
    if (OpenFindingWindow(*dm_, finding, this)) {
        // The module is marked changed and the check rerun only when a window was actually opened.
        dm_->ZawartoscZmieniona();
        Sprawdz();
    }
}

void TUwagiZestawienia::Pokaz(TdmfZest& dm, QWidget* parent) {
    TUwagiZestawienia window(dm, parent);
    window.exec();
}
