/*
 * Builds the statement register over its own TdmfZest, whose statement query feeds the grid, and
 * adds file export, file import and the copy-to-next-period command to the register menu. Export
 * and copy are enabled only while the query is open on a row. Copy also needs a registered command
 * and Browse state. Their enabled state is recomputed whenever the query moves, reloads or, for
 * copy, changes state. After an import or a copy the query is refreshed and moved onto the new
 * statement's z_id. Add and edit open a TZestawieniaPoz.
 */
#include "statements/ui/TZestawienia.h"

#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/ui/DataCommand.h"
#include "statementfile/StatementFileWriter.h"
#include "statementfile/StatementImport.h"
#include "statements/TdmfZest.h"
#include "statements/ui/StatementContentWindows.h"
#include "statements/ui/TZestawieniaPoz.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>

namespace {

const QString kFileFilter = QStringLiteral("Plik zestawienia (*.json);;Wszystkie pliki (*)");

} // namespace

// Without an explicit connection the register works on the program's main connection.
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
    // A display format already set on the field is kept; only an empty one is given the date-only
    // format.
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

    // Statement files: the current statement out, a file in as a new statement.
    actEksportuj_ = new QAction(QStringLiteral("Eksportuj do pliku…"), this);
    actEksportuj_->setObjectName(QStringLiteral("actEksportuj"));
    actImportuj_ = new QAction(QStringLiteral("Importuj z pliku…"), this);
    actImportuj_->setObjectName(QStringLiteral("actImportuj"));
    // Their shortcuts apply only while focus is within the widget they are added to or its
    // children.
    for (QAction* a : {actEksportuj_, actImportuj_})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ksiegaMenu()->addSeparator();
    ksiegaMenu()->addActions({actEksportuj_, actImportuj_});
    connect(actEksportuj_, &QAction::triggered, this, [this] { exportToFile(); });
    connect(actImportuj_, &QAction::triggered, this, [this] { importFromFile(); });
    // Export needs an open query with a current row (recNo 0 or more). This is re-checked on every
    // move and reload of the query, and once now for the initial state.
    auto followCurrent = [this, q] { actEksportuj_->setEnabled(q->isActive() && q->recNo() >= 0); };
    connect(q, &Query::currentChanged, this, followCurrent);
    connect(q, &Query::dataSetChanged, this, followCurrent);
    followCurrent();

    actKopiuj_->setObjectName(QStringLiteral("actKopiujNaNastepnyOkres"));
    actKopiuj_->setToolTip(
        QStringLiteral("Nowe zestawienie podmiotu na następne półrocze, z tymi samymi miejscami i "
                       "wierszami opłat, bez ilości"));
    actKopiuj_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ksiegaMenu()->addSeparator();
    ksiegaMenu()->addAction(actKopiuj_);
    gridMenu()->addAction(actKopiuj_);
    connect(actKopiuj_, &QAction::triggered, this, &TZestawienia::KopiujNaNastepnyOkres);
    // Copy also follows the query's state, so it is off while the query is in any state other than
    // Browse and on again when it returns to Browse.
    connect(q, &Query::currentChanged, this, &TZestawienia::updateKopiuj);
    connect(q, &Query::dataSetChanged, this, &TZestawienia::updateKopiuj);
    connect(q, &Query::stateChanged, this, &TZestawienia::updateKopiuj);
    updateKopiuj();
}

void TZestawienia::updateKopiuj() {
    const Query* q = dm_->qryZest();
    // For example, with no copy command registered the action stays disabled whatever row is
    // current.
    actKopiuj_->setEnabled(bool(FindStatementCopy()) && q->isActive() && q->recNo() >= 0 &&
                           q->state() == DataSetState::Browse);
}

void TZestawienia::KopiujNaNastepnyOkres() {
    const RegisterCommand copy = FindStatementCopy();
    // The enabled check is repeated because the public slot can be called directly and not only
    // through the action.
    if (!copy || !actKopiuj_->isEnabled())
        return;
    int made = 0;
    // made stays 0 if the command fails or answers 0, and then the register is left as it is.
    RunDataCommand([&] { made = copy(*dm_, this); });
    if (made == 0)
        return;
    // The register shows the new statement.
    RunDataCommand([&] {
        // The refresh brings the new row into the query, so that locate can then move the grid
        // onto z_id = made.
        dm_->qryZest()->refresh();
        dm_->qryZest()->locate(QStringLiteral("z_id"), made);
    });
}

void TZestawienia::exportToFile() {
    Query& q = *dm_->qryZest();
    if (!q.isActive() || q.recNo() < 0 || q.fieldByName(QStringLiteral("z_id")).isNull())
        return;
    const int zId = int(q.fieldByName(QStringLiteral("z_id")).asInteger());
    // The suggested name joins entity, year and half-year. For example, pdm_nazwa " A/B " with
    // rok_nazwa "R" and pr_nazwa "II" gives "Zestawienie A-B R II.json", because a '/' would
    // otherwise be read as a folder.
    QString name = QStringLiteral("Zestawienie %1 %2 %3.json")
                       .arg(q.fieldByName(QStringLiteral("pdm_nazwa")).asString().trimmed(),
                            q.fieldByName(QStringLiteral("rok_nazwa")).asString(),
                            q.fieldByName(QStringLiteral("pr_nazwa")).asString().trimmed());
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Eksportuj zestawienie do pliku"),
                                                      folder + QLatin1Char('/') + name, kFileFilter);
    if (path.isEmpty())
        return;
    QByteArray file;
    // The whole file is built before anything is written, so a data failure returns with nothing
    // written to the chosen path.
    if (!RunDataCommand([&] { file = ExportStatement(dm_->connection(), zId); }))
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or a failed commit leaves any existing file at the path as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        AppMessages().error(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, out.errorString()));
        return;
    }
    AppMessages().information(QStringLiteral("Zestawienie zapisano w pliku %1.").arg(path));
}

void TZestawienia::importFromFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importuj zestawienie z pliku"),
                                                      folder, kFileFilter);
    if (path.isEmpty())
        return;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        AppMessages().error(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, in.errorString()));
        return;
    }
    // Import does not go through RunDataCommand; its failure comes back in result.error and is
    // reported together with the file path.
    const StatementImportResult result = ImportStatement(dm_->connection(), in.readAll());
    if (!result.ok()) {
        AppMessages().error(
            QStringLiteral("Zestawienia z pliku %1 nie zaimportowano; baza danych pozostała bez zmian.\n%2")
                .arg(path, result.error));
        return;
    }
    Query& q = *dm_->qryZest();
    // The query may not be open yet, so it is opened rather than refreshed; either way, locate
    // then moves onto the imported statement's z_id.
    RunDataCommand([&] {
        if (q.isActive())
            q.refresh();
        else
            q.open();
        q.locate(QStringLiteral("z_id"), result.zId);
    });
    AppMessages().information(
        QStringLiteral("Zaimportowano zestawienie z pliku %1 (Nr sys. %2).").arg(path).arg(result.zId));
}

void TZestawienia::actDodajExecute() {
    // Dodaj opens the statement window for a new statement, and Popraw opens it for the current
    // one.
    AddEntry(new TZestawieniaPoz(this));
}

void TZestawienia::actPoprawExecute() {
    EditEntry(new TZestawieniaPoz(this));
}
