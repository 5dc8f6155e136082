/*
 * Builds and runs the modal Table A window. The master grid lists the installations. The detail
 * tab control holds a page with the installation's own fields and permit, plus a fuels page bound
 * to the detail list. Below them sits a grid of emission sources with its own commands, opened in
 * a separate dialog. BindDataSets gives the sources grid its list before the base binding, then
 * reopens that list and fills the status combo. Print entries save pending edits before reading
 * the current key.
 */
#include "air/ui/TGpTabelaA.h"

#include "air/PrtAir.h"
#include "air/TdmfZestAir.h"
#include "air/ui/AirWindowParts.h"
#include "air/ui/TInstDzialNag.h"
#include "air/ui/TZrWprSubstTaOpl.h"
#include "entities/ui/TbcPozwolenia.h"
#include "forms/DataHelpers.h"
#include "forms/ui/FillIdNameCombo.h"
#include "platform/data/Query.h"
#include "platform/ui/DataCommand.h"
#include "platform/ui/FieldBinding.h"
#include "statements/TdmfZest.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QLineEdit* BoundEdit(QWidget* parent, DataSource& source, const char* field, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    FieldBinding::bind(edit, source, QString::fromLatin1(field));
    return edit;
}

} // namespace

// dsZr belongs to the window and has no data set until BindDataSets gives it the sources list.
TGpTabelaA::TGpTabelaA(TdmfZestAir& air, QWidget* parent)
    : TbclDlgMD_T1(parent), dsZr(new DataSource(this)), air_(air) {
    setObjectName(QStringLiteral("TGpTabelaA"));
    setWindowTitle(QStringLiteral(
        "Tabela A - Charakterystyka źródeł powstawania substancji wprowadzanych do powietrza"));
    lblMaster()->setText(QStringLiteral("Lista instalacji i działalności"));
    lblDetail()->setText(QStringLiteral("Instalacja lub działalność"));

    // --- installations
    for (const char* f :
         {"ild_rodzaj", "ild_adres", "gm_nazwa", "pow_nazwa", "woj_nazwa", "ild_kwota", "ild_id"})
        grdM()->addColumn(QString::fromLatin1(f));
    QAction* post =
        masterCommands().addPost(QStringLiteral("P&ost"), QStringLiteral("Zapisz w bazie danych"));
    QAction* cancel = masterCommands().addCancel(QStringLiteral("&Cancel"), QStringLiteral("Anuluj zmiany "));
    // Each action goes before the second-last toolbar action. With [..., x, y], Post lands before
    // x; x is again second-last, so Cancel lands before it too, giving [..., Post, Cancel, x, y].
    // When there are fewer than two actions, value() gives null and insertAction appends.
    tbMaster()->insertAction(tbMaster()->actions().value(tbMaster()->actions().size() - 2), post);
    tbMaster()->insertAction(tbMaster()->actions().value(tbMaster()->actions().size() - 2), cancel);
    btnMPrint()->setToolTip(QStringLiteral("Wydruki dla Tabeli A"));
    // Every print command saves what is being edited in the installation, fuel and source lists.
    using AirWindowParts::CurrentKey;
    const auto save = [this] { return SavePending(); };
    // The statement of the current installation.
    const auto statement = [this] {
        // With no current installation the statement key is 0, so both statement printouts are
        // made for key 0; otherwise the installation's ild_z_id is used.
        return CurrentKey(air_.qryInstDz(), QStringLiteral("ild_id")) == 0
                   ? 0
                   : int(air_.qryInstDz()->fieldByName(QStringLiteral("ild_z_id")).asInteger());
    };
    // Captured as a pointer, so the print lambdas reach the statement module's connection when
    // they run.
    Connection* cn = &air.zest().connection();
    AirWindowParts::ConnectPrintout(
        btnMPrint()->addPrintout(QStringLiteral("Tabela A - Nagłówek")), this, save,
        [cn, statement] { return PrintoutFor(*cn, &TprtGpTabelaANag::SetZest, statement()); });
    AirWindowParts::ConnectPrintout(
        btnMPrint()->addPrintout(QStringLiteral("Tabela A - Suma opłat w poszczególnych gminach")), this,
        save, [cn, statement] {
            return PrintoutFor<TprtGpTabelaAGm>(*cn, &TprtGpTabelaAGm::SetZest, statement());
        });
    btnMPrint()->showButton();

    // --- first tab: the installation's own fields
    tsInstalacja_ = new QWidget(pcDetail());
    tsInstalacja_->setObjectName(QStringLiteral("tsInstalacja"));
    auto* form = new QFormLayout(tsInstalacja_);
    cmbStatus_ = new QComboBox(tsInstalacja_);
    cmbStatus_->setObjectName(QStringLiteral("cmbStatus"));
    form->addRow(QStringLiteral("Status pozwolenia:"), cmbStatus_);
    // The combo writes ild_spwgp_id and shows spwgp_nazwa. Its items are filled in BindDataSets,
    // which is why the binding is refreshed there.
    IdComboBinding::bind(cmbStatus_, *dsM, QStringLiteral("ild_spwgp_id"), QStringLiteral("spwgp_nazwa"));

    auto* permit = new QGroupBox(
        QStringLiteral("Pozwolenie na wprowadznie gazów lub pyłów do powietrza/zintegrowane"), tsInstalacja_);
    form->addRow(permit);
    form->addRow(QStringLiteral("Nominalna moc cieplna urządzenia spalającego paliwo [MW]:"),
                 BoundEdit(tsInstalacja_, *dsM, "ild_nom_moc_cieplna", "edtMoc"));
    form->addRow(QStringLiteral("Rodzaj urządzenia ochronnego:"),
                 BoundEdit(tsInstalacja_, *dsM, "ild_rdz_urz_ochr", "edtUrzOchr"));
    form->addRow(QStringLiteral("Zużycie surowców, materiałów, ilość produktów lub inna wielkość:"),
                 BoundEdit(tsInstalacja_, *dsM, "ild_zuzycie", "edtZuzycie"));
    // Inserted at index 0, so the existing detail page becomes tab 1, which is then named for
    // fuels.
    pcDetail()->insertTab(0, tsInstalacja_, QStringLiteral("Instalacja lub działalność"));

    // --- second tab: fuels (the window offers no deletion of a fuel row)
    pcDetail()->setTabText(1, QStringLiteral("Charakterystyka paliw"));
    for (const char* f : {"chplw_rdz_plw", "chplw_zuzycie", "chplw_wart_opalowa", "chplw_zaw_popiolu",
                          "chplw_zaw_siarki", "chplw_id"})
        grdD()->addColumn(QString::fromLatin1(f));
    // Only deletion is taken away from fuels. Adding goes through actDDodajExecute, which saves
    // the installation first.
    detailCommands().actAUUsun->setVisible(false);
    detailCommands().actAUUsun->setShortcut(QKeySequence());
    QAction* dPost =
        detailCommands().addPost(QStringLiteral("P&ost"), QStringLiteral("Zapisz w bazie danych"));
    QAction* dCancel =
        detailCommands().addCancel(QStringLiteral("&Cancel"), QStringLiteral("Anuluj zmiany "));
    tbDetail()->insertAction(tbDetail()->actions().value(tbDetail()->actions().size() - 2), dPost);
    tbDetail()->insertAction(tbDetail()->actions().value(tbDetail()->actions().size() - 2), dCancel);
    AirWindowParts::ConnectPrintout(
        btnDPrint()->addPrintout(QStringLiteral("Charakterystyka paliw")), this, save, [this, cn] {
            return PrintoutFor(*cn, &TprtGpTabelaAChrPlw::SetInstalacja,
                               CurrentKey(air_.qryInstDz(), QStringLiteral("ild_id")));
        });
    btnDPrint()->showButton();
    pcDetail()->setCurrentIndex(0);

    // --- sources
    auto* sources = new QWidget(pnlDetail());
    sources->setObjectName(QStringLiteral("pnlZrodla"));
    auto* sourcesLayout = new QVBoxLayout(sources);
    sourcesLayout->setContentsMargins(0, 0, 0, 0);
    sourcesLayout->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Opłaty dla źródeł powstawania substancji"), sources);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    QToolBar* tbZr = ListCommands::MakeToolBar(sources, QStringLiteral("tbZrodla"));
    commandsZr_ = new ListCommands(*dsZr, sources, QStringLiteral("actZr"));
    commandsZr_->commitEditors = [this] { return commitEditors(); };
    commandsZr_->setSearchAvailable(false);
    commandsZr_->actSearch->setVisible(false);
    commandsZr_->fillToolBar(tbZr);
    tbZr->addSeparator();
    btnZrPrint_ = new PrintDropDown(QStringLiteral("Wydruki ..."), tbZr);
    btnZrPrint_->setObjectName(QStringLiteral("btnZrPrint"));
    AirWindowParts::ConnectPrintout(
        btnZrPrint_->addPrintout(QStringLiteral("Opłaty dla źródła powstawania substancji")), this, save,
        [this, cn] {
            // The source printout uses the current source's zws_id, or 0 when the sources list has
            // no current row.
            return PrintoutFor(*cn, &TprtGpTabelaAOplDlaZr::SetZrodlo,
                               CurrentKey(air_.qryZrWprSubst(), QStringLiteral("zws_id")));
        });
    btnZrPrint_->showButton();
    // Adding and correcting a source both open the source dialog through openSource; a
    // double-click corrects the clicked source.
    connect(commandsZr_->actDodaj, &QAction::triggered, this, [this] { openSource(true); });
    connect(commandsZr_->actPopraw, &QAction::triggered, this, [this] { openSource(false); });
    grdZr_ = new DataGrid(*dsZr, sources);
    grdZr_->setObjectName(QStringLiteral("grdZr"));
    // The grid is read-only, so a source row changes only through the dialog opened by openSource.
    grdZr_->setInPlaceEditing(false);
    for (const char* f : {"zws_nazwa", "zws_oplata", "zws_id"})
        grdZr_->addColumn(QString::fromLatin1(f));
    connect(grdZr_, &QAbstractItemView::doubleClicked, this, [this] { openSource(false); });
    sourcesLayout->addWidget(caption);
    sourcesLayout->addWidget(tbZr);
    sourcesLayout->addWidget(grdZr_, 1);
    detailLayout()->addWidget(sources, 1);

    // The permit fields and buttons go into the group made above.
    auto* pl = new QFormLayout;
    // The permit fields are bound to the installation list (dsM). WstawPozwolenie fills them and
    // UsunPozwolenie empties them, so they change only with the current installation.
    auto* numer = BoundEdit(permit, *dsM, "pwgp_numer", "edtPwgpNumer");
    auto* od = BoundEdit(permit, *dsM, "pwgp_term_obow_0", "edtPwgpOd");
    auto* do_ = BoundEdit(permit, *dsM, "pwgp_term_obow_1", "edtPwgpDo");
    auto* organ = BoundEdit(permit, *dsM, "pwgp_organ_wyd", "edtPwgpOrgan");
    pl->addRow(QStringLiteral("Nr:"), numer);
    auto* dates = new QHBoxLayout;
    dates->addWidget(od);
    dates->addWidget(new QLabel(QStringLiteral("do"), permit));
    dates->addWidget(do_);
    pl->addRow(QStringLiteral("Data obowiązywania od"), dates);
    pl->addRow(QStringLiteral("Organ wyd.:"), organ);
    btnWstaw_ = new QPushButton(QStringLiteral("Wstaw pozwolenie "), permit);
    btnWstaw_->setObjectName(QStringLiteral("btnWstawPozwolenie"));
    btnUsun_ = new QPushButton(QStringLiteral("Usuń  pozwolenie  z formularza"), permit);
    btnUsun_->setObjectName(QStringLiteral("btnUsunPozwolenie"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWstaw_);
    buttons->addWidget(btnUsun_);
    buttons->addStretch(1);
    pl->addRow(buttons);
    permit->setLayout(pl);
    connect(btnWstaw_, &QPushButton::clicked, this, &TGpTabelaA::wstawPozwolenie);
    connect(btnUsun_, &QPushButton::clicked, this, [this] {
        masterCommands().run([this] {
            // The permit is removed only when an installation is current (recNo 0 or more); inside
            // run, any error stays within the master commands.
            if (air_.qryInstDz()->recNo() >= 0)
                air_.UsunPozwolenie();
        });
    });
    resize(900, 720);
}

QList<DataSource*> TGpTabelaA::detailSources() const {
    // The sources source is reported next to the fuels source, so the base window counts it among
    // its detail sources.
    return {dsD, dsZr};
}

void TGpTabelaA::BindDataSets(QObject* dataModule, Query* master, Query* detail) {
    // dsZr gets its data set before the base binding, so the base class already finds the sources
    // list among detailSources.
    dsZr->setDataSet(air_.qryZrWprSubst());
    TbclDlgMD_T1::BindDataSets(dataModule, master, detail);
    RunDataCommand([this] {
        Query* src = air_.qryZrWprSubst();
        // Closing and reopening reads the sources afresh for what is current after the binding.
        src->close();
        src->open();
        Query statuses(air_.zest().connection());
        // Only current statuses are offered (spwgp_f_aktualny = 1), in spwgp_lp order. The query
        // is local and lives only inside this command.
        statuses.setSql(
            QStringLiteral("SELECT spwgp_id, spwgp_nazwa FROM statusy_pozwolen_gp WHERE spwgp_f_aktualny "
                           "= 1 ORDER BY spwgp_lp"));
        FillIdNameCombo(cmbStatus_, statuses, QStringLiteral("spwgp_id"), 0, QStringLiteral("spwgp_nazwa"));
    });
    // The binding is refreshed after the items are filled, so the combo can show the current
    // installation's status. Without a binding, findChild gives null and nothing happens.
    if (auto* b = cmbStatus_->findChild<IdComboBinding*>())
        b->refresh();
    commandsZr_->updateActions();
}

void TGpTabelaA::showing() {
    TbclDlgMD_T1::showing();
    // Each time the window shows, an open sources list goes to its first row and the installation
    // page comes to the front.
    if (Query* q = dsZr->dataSet(); q && q->isActive())
        q->first();
    pcDetail()->setCurrentIndex(0);
}

void TGpTabelaA::openInstallation(bool inserting) {
    Query* q = air_.qryInstDz();
    // Correcting needs a current installation. If run fails (append or edit refused), the dialog
    // never opens.
    if (!inserting && (!q->isActive() || q->isEmpty()))
        return;
    if (!masterCommands().run([q, inserting] {
            if (inserting)
                q->append();
            else
                EnsureEdit(q);
        }))
        return;
    auto* dlg = new TInstDzialNag(q, this);
    const bool saved = dlg->exec() == QDialog::Accepted;
    // Back on the saved installation, read afresh; anything left unsaved is dropped.
    const QVariant key = q->fieldByName(QStringLiteral("ild_id")).value();
    RunDataCommand([q, saved, key] {
        if (q->isEditing())
            q->cancel();
        if (saved) {
            q->refresh();
            q->locate(QStringLiteral("ild_id"), key);
        }
    });
    masterCommands().updateActions();
    commandsZr_->updateActions();
}

void TGpTabelaA::actMDodajExecute() {
    openInstallation(true);
}

void TGpTabelaA::actMPoprawExecute() {
    openInstallation(false);
}

void TGpTabelaA::actDDodajExecute() {
    // The installation is saved first, then a fuel row inserted.
    Query* fuels = dsD->dataSet();
    // Without a fuels data set nothing happens. The fuel grid gets focus only when run succeeds,
    // that is, when the installation was saved and the fuel row appended.
    if (!fuels)
        return;
    if (detailCommands().run([this, fuels] {
            PostIfEditing(*dsM);
            OpenIfClosed(fuels);
            fuels->append();
        }))
        grdD()->setFocus();
}

void TGpTabelaA::openSource(bool inserting) {
    Query* src = air_.qryZrWprSubst();
    Query* ild = air_.qryInstDz();
    // A source belongs to an installation, so even adding one needs a current installation;
    // correcting also needs a current source.
    if (!ild->isActive() || ild->recNo() < 0)
        return;
    if (!inserting && (!src->isActive() || src->isEmpty()))
        return;
    if (!commandsZr_->run([this, src, inserting] {
            // The installation's pending edit is saved before the sources list is opened or a row
            // appended, so the source dialog starts from a stored installation.
            PostIfEditing(*dsM);
            OpenIfClosed(src);
            if (inserting)
                src->append();
        }))
        return;
    TZrWprSubstTaOpl::Pokaz(air_, this);
    commandsZr_->updateActions();
    masterCommands().updateActions();
}

void TGpTabelaA::wstawPozwolenie() {
    Query* ild = air_.qryInstDz();
    if (!ild->isActive() || ild->recNo() < 0)
        return;
    // The permit picker gets the statement's z_pdm_id and the installation's present ild_pwgp_id.
    // The chosen permit's pwgp_id is then bound inside masterCommands().run.
    const int pdmId = int(air_.zest().qryZest()->fieldByName(QStringLiteral("z_pdm_id")).asInteger());
    const int current = int(ild->fieldByName(QStringLiteral("ild_pwgp_id")).asInteger());
    WybierzPozwolenieGp(pdmId, current, this, [this](const Query& acts) {
        const int id = int(acts.fieldByName(QStringLiteral("pwgp_id")).asInteger());
        masterCommands().run([this, id] { air_.WstawPozwolenie(id); });
    });
}

void TGpTabelaA::Pokaz(TdmfZestAir& air, QWidget* parent) {
    auto* w = new TGpTabelaA(air, parent);
    // Installations become the master list and fuels the detail list before the modal run.
    w->BindDataSets(&air, air.qryInstDz(), air.qryChrPlw());
    w->exec();
}
