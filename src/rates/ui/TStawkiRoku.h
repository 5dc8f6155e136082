#pragma once

#include <QDialog>

class Connection;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class WindowRegistry;

// The administrator's rate years, from the settings menu: a new rate year copied from a chosen one
// ("Nowy rok stawek…"), a folder of rate files read into a year ("Importuj stawki…") and a year's
// rates written to a folder ("Eksportuj stawki…"). The work and its checks are the rate-year module's;
// the dialog gathers the year and the folder and tells the outcome.
class TStawkiRoku : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NowyRok, Import, Eksport };

    TStawkiRoku(Mode mode, Connection& connection, QWidget* parent = nullptr);

    // Shows the dialog for the signed-in administrator; anyone else is told it is not for them.
    static void Run(Mode mode, QWidget* parent);

    QComboBox* cmbRokZrodlowy() const { return cmbFrom_; } // the rate year copied or written
    QSpinBox* spnRok() const { return spnYear_; }          // the year created or read into
    QCheckBox* chkNowyRok() const { return chkNew_; }      // import: the year is to be created
    QLineEdit* edtFolder() const { return edtFolder_; }    // import, export: the folder

public slots:
    // Does the work; the dialog closes when it succeeded and stays open to correct the choice otherwise.
    void accept() override;

private:
    void chooseFolder();

    Mode mode_;
    Connection& connection_;
    QComboBox* cmbFrom_ = nullptr;
    QSpinBox* spnYear_ = nullptr;
    QCheckBox* chkNew_ = nullptr;
    QLineEdit* edtFolder_ = nullptr;
};

// The three commands of the settings menu.
void RegisterRateYearCommands(WindowRegistry& registry);
