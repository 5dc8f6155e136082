#include "statements/ui/TZestawienia.h"

#include "platform/data/Connection.h"
#include "platform/ui/DataCommand.h"
#include "statements/TdmfZest.h"
#include "statements/ui/StatementContentWindows.h"
#include "statements/ui/TZestawieniaPoz.h"

#include <QAction>
#include <QMenu>

TZestawienia::TZestawienia(QWidget* parent) : TZestawienia(MainConnection(), parent) {}

TZestawienia::TZestawienia(Connection& connection, QWidget* parent)
    : TbcKsiegaEF(parent), dm_(new TdmfZest(connection, this)),
      actKopiuj_(new QAction(QStringLiteral("Kopiuj na następny okres…"), this)) {
    setObjectName(QStringLiteral("TZestawienia"));
    setWindowTitle(QStringLiteral("Zestawienia"));
    ksiegaMenu()->setTitle(QStringLiteral("&Zestawienia"));
    actRefresh()->setText(QStringLiteral("&Odśwież"));

    Query* q = dm_->qryZest();
    // The day of creation is what the register shows; the time is always midnight.
    Field& created = q->field(QStringLiteral("z_dt_utw"));
    if (created.displayFormat().isEmpty())
        created.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Bind(dm_, q);
    KsiegaKeyField = QStringLiteral("z_id");

    const struct {
        const char* field;
        const char* title;
    } columns[] = {
        {"rok_nazwa", "Rok"},      {"pr_nazwa", "Półrocze"},          {"pdm_nazwa", "Podmiot"},
        {"pdm_regon", "REGON"},    {"pdm_adres", "Adres podmiotu"},   {"gm_nazwa", "Gmina"},
        {"pow_nazwa", "Powiat"},   {"woj_nazwa", "Województwo"},      {"pdm_telefon_faks", "Telefon/faks"},
        {"z_dt_utw", "Data utw."}, {"stz_nazwa", "Stan zestawienia"}, {"rok_st_opl", "Rok st. opl."},
        {"z_id", "Nr sys."}};
    for (const auto& c : columns)
        grid()->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
    CenteredFields =
        QStringList{QStringLiteral("rok_nazwa"), QStringLiteral("pr_nazwa"),   QStringLiteral("pdm_regon"),
                    QStringLiteral("z_dt_utw"),  QStringLiteral("rok_st_opl"), QStringLiteral("z_id")};

    actKopiuj_->setObjectName(QStringLiteral("actKopiujNaNastepnyOkres"));
    actKopiuj_->setToolTip(
        QStringLiteral("Nowe zestawienie podmiotu na następne półrocze, z tymi samymi miejscami i "
                       "wierszami opłat, bez ilości"));
    actKopiuj_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ksiegaMenu()->addSeparator();
    ksiegaMenu()->addAction(actKopiuj_);
    gridMenu()->addAction(actKopiuj_);
    connect(actKopiuj_, &QAction::triggered, this, &TZestawienia::KopiujNaNastepnyOkres);
    connect(q, &Query::currentChanged, this, &TZestawienia::updateKopiuj);
    connect(q, &Query::dataSetChanged, this, &TZestawienia::updateKopiuj);
    connect(q, &Query::stateChanged, this, &TZestawienia::updateKopiuj);
    updateKopiuj();
}

void TZestawienia::updateKopiuj() {
    const Query* q = dm_->qryZest();
    actKopiuj_->setEnabled(bool(FindStatementCopy()) && q->isActive() && q->recNo() >= 0 &&
                           q->state() == DataSetState::Browse);
}

void TZestawienia::KopiujNaNastepnyOkres() {
    const RegisterCommand copy = FindStatementCopy();
    if (!copy || !actKopiuj_->isEnabled())
        return;
    int made = 0;
    RunDataCommand([&] { made = copy(*dm_, this); });
    if (made == 0)
        return;
    // The register shows the new statement.
    RunDataCommand([&] {
        dm_->qryZest()->refresh();
        dm_->qryZest()->locate(QStringLiteral("z_id"), made);
    });
}

void TZestawienia::actDodajExecute() {
    AddEntry(new TZestawieniaPoz(this));
}

void TZestawienia::actPoprawExecute() {
    EditEntry(new TZestawieniaPoz(this));
}
