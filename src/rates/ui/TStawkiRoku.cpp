/*
 * A three-mode dialog that collects a year and a folder, passes them to the rate-year functions
 * and reports what they return. The constructor builds only the controls its mode uses: the
 * source-year combo for NowyRok and Eksport, the year spin box for NowyRok and Import, the
 * new-year box for Import, and the folder row for Import and Eksport. accept relies on the other
 * pointers staying null. accept checks the inputs, runs the chosen function under a wait cursor,
 * and then either lists the problems and stays open or reports the rows and closes. Run admits
 * only the signed-in administrator.
 */
#include "rates/ui/TStawkiRoku.h"

#include "app/AppUser.h"
#include "app/ui/WindowRegistry.h"
#include "dict/TdmfDict.h"
#include "platform/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "rates/RateYear.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// At most this many problems are listed in the message; the rest are counted.
constexpr int kListedProblems = 25;

// Lists at most kListedProblems problems and counts the rest: with 30 problems the text holds 25
// lines and then "… i 5 innych". With `reading`, a blank line and the note that nothing was
// written follow; accept passes true for both modes that write to the database.
QString ProblemsText(const RateYearResult& result, bool reading) {
    QStringList lines;
    for (int i = 0; i < result.problems.size() && i < kListedProblems; ++i)
        lines << result.problems.at(i).text();
    if (result.problems.size() > kListedProblems)
        lines << QStringLiteral("… i %1 innych").arg(result.problems.size() - kListedProblems);
    if (reading)
        lines << QString() << QStringLiteral("Nic nie zostało zapisane.");
    return lines.join(QLatin1Char('\n'));
}

// The Eksport case breaks out to the shared return after the switch, so any other Mode value also
// gets the export caption.
QString Caption(TStawkiRoku::Mode mode) {
    switch (mode) {
    case TStawkiRoku::Mode::NowyRok:
        return QStringLiteral("Nowy rok stawek");
    case TStawkiRoku::Mode::Import:
        return QStringLiteral("Importuj stawki");
    case TStawkiRoku::Mode::Eksport:
        break;
    }
    return QStringLiteral("Eksportuj stawki");
}

} // namespace

TStawkiRoku::TStawkiRoku(Mode mode, Connection& connection, QWidget* parent)
    : QDialog(parent), mode_(mode), connection_(connection) {
    setObjectName(QStringLiteral("TStawkiRoku"));
    setWindowTitle(Caption(mode));
    auto* form = new QFormLayout;
    // RateYears lists the newest first, so each combo starts on the newest rate year. With no rate
    // years the combo stays empty at index -1, which accept refuses.
    const QList<int> rateYears = RateYears(connection);
    if (mode != Mode::Import) {
        cmbFrom_ = new QComboBox(this);
        for (int year : rateYears)
            cmbFrom_->addItem(QString::number(year), year);
        form->addRow(mode == Mode::NowyRok ? QStringLiteral("Skopiuj stawki roku:")
                                           : QStringLiteral("Stawki roku:"),
                     cmbFrom_);
    }
    if (mode != Mode::Eksport) {
        spnYear_ = new QSpinBox(this);
        // The range is set before the value because a QSpinBox starts with the range 0 to 99 and
        // would clamp a year such as 2025 to 99.
        spnYear_->setRange(1900, 9999);
        spnYear_->setValue(NextYear(connection));
        form->addRow(mode == Mode::NowyRok ? QStringLiteral("Nowy rok:") : QStringLiteral("Do roku:"),
                     spnYear_);
    }
    if (mode == Mode::Import) {
        chkNew_ = new QCheckBox(QStringLiteral("Utwórz ten rok jako nowy rok stawek"), this);
        // A year not yet among the years of statements is to be created.
        const auto follow = [this, &connection](int year) {
            // Each change of the year resets the box, replacing any choice made by hand for the
            // previous year.
            chkNew_->setChecked(!YearExists(connection, year));
        };
        connect(spnYear_, &QSpinBox::valueChanged, this, follow);
        // valueChanged was not emitted for the value set before the connection, so the box is set
        // once here for the starting year.
        follow(spnYear_->value());
        form->addRow(QString(), chkNew_);
    }
    if (mode != Mode::NowyRok) {
        edtFolder_ = new QLineEdit(this);
        auto* browse = new QPushButton(QStringLiteral("…"), this);
        browse->setObjectName(QStringLiteral("btnFolder"));
        connect(browse, &QPushButton::clicked, this, &TStawkiRoku::chooseFolder);
        auto* row = new QHBoxLayout;
        row->addWidget(edtFolder_, 1);
        row->addWidget(browse);
        form->addRow(QStringLiteral("Folder:"), row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TStawkiRoku::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TStawkiRoku::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

void TStawkiRoku::chooseFolder() {
    const QString title = mode_ == Mode::Import ? QStringLiteral("Folder z plikami stawek")
                                                : QStringLiteral("Folder na pliki stawek");
    const QString folder = QFileDialog::getExistingDirectory(this, title, edtFolder_->text());
    // A cancelled browser returns an empty string, which leaves the field as it was.
    if (!folder.isEmpty())
        edtFolder_->setText(QDir::toNativeSeparators(folder));
}

void TStawkiRoku::accept() {
    // cmbFrom_ exists only in NowyRok and Eksport; an index below zero means there is no rate year
    // to copy or write. Returning without QDialog::accept keeps the dialog open.
    if (cmbFrom_ && cmbFrom_->currentIndex() < 0) {
        AppMessages().error(QStringLiteral("W bazie danych nie ma roku ze stawkami opłat."));
        return;
    }
    // Without a folder field (NowyRok) the folder stays empty and is not checked; otherwise the
    // typed text is trimmed and its separators are turned back to '/'.
    const QString folder = edtFolder_ ? QDir::fromNativeSeparators(edtFolder_->text().trimmed()) : QString();
    if (edtFolder_ && folder.isEmpty()) {
        AppMessages().error(QStringLiteral("Wybierz folder."));
        return;
    }
    RateYearResult result;
    QString done;
    // The cursor is restored after the try block, before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        switch (mode_) {
        case Mode::NowyRok:
            result = CopyRateYear(connection_, cmbFrom_->currentData().toInt(), spnYear_->value());
            done =
                QStringLiteral("Utworzono rok stawek %1 z kopią stawek roku %2 (wierszy: %3). Stawki nowego "
                               "roku można poprawić w oknach słowników.")
                    .arg(spnYear_->value())
                    .arg(cmbFrom_->currentData().toInt())
                    .arg(result.rows);
            break;
        case Mode::Import:
            result = ImportRateYear(connection_, spnYear_->value(), folder, chkNew_->isChecked());
            done = QStringLiteral("Wczytano stawki roku %1 (wierszy: %2).")
                       .arg(spnYear_->value())
                       .arg(result.rows);
            break;
        case Mode::Eksport:
            result = ExportRateYear(connection_, cmbFrom_->currentData().toInt(), folder);
            done = QStringLiteral("Zapisano stawki roku %1 do folderu %2 (wierszy: %3).")
                       .arg(cmbFrom_->currentData().toInt())
                       .arg(QDir::toNativeSeparators(folder))
                       .arg(result.rows);
            break;
        }
    } catch (const DataError& e) {
        result.problems << RateProblem{{}, 0, e.message()};
    }
    QApplication::restoreOverrideCursor();
    // On failure the dialog keeps its choices so they can be corrected; the message box is
    // captioned with the mode.
    if (!result.ok()) {
        AppMessages().error(ProblemsText(result, mode_ != Mode::Eksport), Caption(mode_));
        return;
    }
    // The dictionaries open in the program list the new year and its rates at once.
    if (mode_ != Mode::Eksport && dmfDict)
        for (Query* q : dmfDict->queries())
            if (q->state() == DataSetState::Browse)
                q->refresh();
    // The refresh above touches only queries in Browse state, so a dictionary with an edit in
    // progress is left alone.
    AppMessages().information(done);
    // Calls the base accept to close with QDialog::Accepted; calling accept here would run this
    // override again.
    QDialog::accept();
}

void TStawkiRoku::Run(Mode mode, QWidget* parent) {
    if (!SignedInAdministrator()) {
        AppMessages().information(QStringLiteral("Opcja jest dostępna tylko dla administratora aplikacji."));
        return;
    }
    // The dialog is modal and lives only for exec; all the work happens in its accept.
    TStawkiRoku dialog(mode, MainConnection(), parent);
    dialog.exec();
}

// Each action name gets a command that opens the dialog in its mode over the given parent widget.
void RegisterRateYearCommands(WindowRegistry& registry) {
    registry.setCommand(QStringLiteral("actNowyRokStawek"),
                        [](QWidget* parent) { TStawkiRoku::Run(TStawkiRoku::Mode::NowyRok, parent); });
    registry.setCommand(QStringLiteral("actImportujStawki"),
                        [](QWidget* parent) { TStawkiRoku::Run(TStawkiRoku::Mode::Import, parent); });
    registry.setCommand(QStringLiteral("actEksportujStawki"),
                        [](QWidget* parent) { TStawkiRoku::Run(TStawkiRoku::Mode::Eksport, parent); });
}
