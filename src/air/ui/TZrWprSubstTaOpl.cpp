/*
 * Edits the fees of one source of emitted substances: the master form binds the source's name and
 * fee to dsM, and the detail grid lists its substance rows from qryOplTA(). The Przelicz command
 * recalculates all substance values through air_.PrzeliczZrodlo. Its enabled state comes from
 * updatePrzelicz, which runs again whenever the DataSourceLink on dsD reports a state or data-set
 * change. Adding a substance opens a dictionary picker, and Pokaz binds both queries, re-reads the
 * substances and shows the window modally.
 */
#include "air/ui/TZrWprSubstTaOpl.h"

#include "air/PrtAir.h"
#include "air/TdmfZestAir.h"
#include "air/ui/AirWindowParts.h"
#include "dict/TdmfDict.h"
#include "dict/ui/TSoTgLW.h"
#include "forms/DataHelpers.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/DataSourceLink.h"
#include "platform/ui/FieldBinding.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>

TZrWprSubstTaOpl::TZrWprSubstTaOpl(TdmfZestAir& air, QWidget* parent) : TbcDlgMD_T2(parent), air_(air) {
    setObjectName(QStringLiteral("TZrWprSubstTaOpl"));
    setWindowTitle(QStringLiteral("Opłaty dla źródła powstawania substancji"));

    auto* name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("edtNazwa"));
    name->setToolTip(QStringLiteral("Nazwa źródła powstawania wprowadzanych substancji"));
    FieldBinding::bind(name, *dsM, QStringLiteral("zws_nazwa"));
    masterForm()->addRow(QStringLiteral("Nazwa źródła:"), name);
    auto* fee = new QLineEdit(this);
    fee->setObjectName(QStringLiteral("edtOplata"));
    fee->setToolTip(QStringLiteral("Opłata za wprowadzanie substancji z tego źródła"));
    fee->setAlignment(Qt::AlignRight);
    FieldBinding::bind(fee, *dsM, QStringLiteral("zws_oplata"));
    masterForm()->addRow(QStringLiteral("Opłata [zł]:"), fee);

    for (const char* f : {"sotg_poz_wydr", "sotg_rdz_gaz_pyl", "ota_skut_urz_ochr", "ota_wsk_emisji",
                          "ota_wielkosc_emisji", "ota_jedn_staw_opl", "ota_oplata", "ota_id"})
        grdD()->addColumn(QString::fromLatin1(f));
    // The indicator is a short text; the substance's name gets the room.
    grdD()->setColumnWidthHint(grdD()->columnOfField(QStringLiteral("ota_wsk_emisji")), 110);

    actPrzelicz_ = ListCommands::MakeAction(
        pnlDetail(), QStringLiteral("actPrzelicz"), QStringLiteral("Przelicz"),
        QStringLiteral("Przelicza ponownie wartości dla wszystkich substancji"), QKeySequence());
    // Placed before the second-to-last toolbar action, or appended when the toolbar has fewer than
    // two actions.
    tbDetail()->insertAction(tbDetail()->actions().value(tbDetail()->actions().size() - 2), actPrzelicz_);
    connect(actPrzelicz_, &QAction::triggered, this, [this] {
        // The recalculation runs inside detailCommands().run like the other detail commands, and
        // the enabled state is evaluated again after it.
        detailCommands().run([this] { air_.PrzeliczZrodlo(); });
        updatePrzelicz();
    });
    auto* link = new DataSourceLink(*dsD, this);
    connect(link, &DataSourceLink::stateChanged, this, &TZrWprSubstTaOpl::updatePrzelicz);
    connect(link, &DataSourceLink::dataSetChanged, this, &TZrWprSubstTaOpl::updatePrzelicz);
    // The source of the current substance row, with what is typed saved first.
    AirWindowParts::ConnectPrintout(
        btnDPrint()->addPrintout(QStringLiteral("Opłaty dla źródła powstawania substancji")), this,
        [this] { return commitEditors() && RunDataCommand([this] { PostBoth(); }); },
        [this] {
            const Query* substances = air_.qryOplTA();
            return PrintoutFor(air_.zest().connection(), &TprtGpTabelaAOplDlaZr::SetZrodlo,
                               AirWindowParts::CurrentKey(substances, QStringLiteral("ota_id")) == 0
                                   ? 0
                                   : int(substances->fieldByName(QStringLiteral("ota_zws_id")).asInteger()));
        });
    btnDPrint()->showButton();
    resize(860, 520);
}

void TZrWprSubstTaOpl::updatePrzelicz() {
    const Query* q = dsD->dataSet();
    // For instance, while a substance row is being typed the command stays greyed out until the
    // row is posted or cancelled.
    actPrzelicz_->setEnabled(q && q->isActive() && !q->isEditing());
}

void TZrWprSubstTaOpl::actDDodajExecute() {
    // Without the dictionary module no picker can be built, so adding does nothing.
    if (!dmfDict)
        return;
    // Read outside the command and captured by value; it is handed to the picker as its year.
    const int rokId = air_.zest().RokStOplId();
    detailCommands().run([this, rokId] {
        Query& src = *air_.qryZrWprSubst();
        // Adding needs an open source query positioned on a row and a bound detail data set;
        // otherwise the command ends quietly.
        if (!src.isActive() || src.recNo() < 0 || !dsD->dataSet())
            return;
        PostIfEditing(*dsM);
        auto* picker = new TSoTgLW(*dmfDict, this);
        // Delete-on-close is switched off because the picker is deleted explicitly, after the
        // chosen id has been read.
        picker->setAttribute(Qt::WA_DeleteOnClose, false);
        picker->setYear(rokId);
        const bool chosen = picker->ExecPicker();
        const int sotgId =
            chosen ? int(dmfDict->qrySoTabelaG()->fieldByName(QStringLiteral("sotg_id")).asInteger()) : 0;
        delete picker;
        if (sotgId != 0)
            air_.DodajSubstancje(sotgId);
    });
    updatePrzelicz();
}

void TZrWprSubstTaOpl::actDPoprawExecute() {
    Query* q = dsD->dataSet();
    if (!q)
        return;
    // Focus moves to the grid only when run reports success.
    if (detailCommands().run([this, q] {
            PostIfEditing(*dsM);
            EnsureEdit(q);
        }))
        grdD()->setFocus();
}

void TZrWprSubstTaOpl::Pokaz(TdmfZestAir& air, QWidget* parent) {
    auto* w = new TZrWprSubstTaOpl(air, parent);
    w->BindDataSets(&air, air.qryZrWprSubst(), air.qryOplTA());
    // The substances are read afresh.
    RunDataCommand([&air] {
        if (air.qryOplTA()->isActive() && !air.qryOplTA()->isEditing())
            air.qryOplTA()->refresh();
    });
    w->updatePrzelicz();
    w->exec();
}
