#pragma once

#include "forms/ui/TbcKsiegaEF.h"

class Connection;
class TdmfZest;

// The register of statements: a child window of the main window over the statement list of its own
// statement data module. "&Dodaj" and "&Popraw" (and a double click) open the statement window
// (TZestawieniaPoz) on a new or the current statement; "&Usuń" deletes the statement with all its
// content after the question. "Eksportuj do pliku…" writes the current statement as a statement file
// and "Importuj z pliku…" brings one in as a new statement (see statementfile/). "Kopiuj na następny
// okres…" runs the registered copy command (StatementContentWindows.h) on the current statement and
// shows the statement it made.
class TZestawienia : public TbcKsiegaEF {
    Q_OBJECT
public:
    explicit TZestawienia(QWidget* parent = nullptr);
    explicit TZestawienia(Connection& connection, QWidget* parent = nullptr);

    TdmfZest* dmfZest() const { return dm_; }
    QAction* actEksportuj() const { return actEksportuj_; }
    QAction* actImportuj() const { return actImportuj_; }

    QAction* actKopiuj() const { return actKopiuj_; }
    void KopiujNaNastepnyOkres();

protected:
    void actDodajExecute() override;
    void actPoprawExecute() override;

private:
    void exportToFile();
    void importFromFile();
    void updateKopiuj();

    TdmfZest* dm_;
    QAction* actEksportuj_ = nullptr;
    QAction* actImportuj_ = nullptr;
    QAction* actKopiuj_;
};
