// The statement register's statement file commands on a version-7 database: "Eksportuj do pliku…"
// writes the current statement where the save dialog says, "Importuj z pliku…" brings a file in and
// makes the new statement current, a bad file is refused with its place and reason and changes
// nothing, and exporting needs a current statement.

#include "statementfile/StatementFileWriter.h"
#include "statements/TdmfZest.h"
#include "statements/ui/TZestawienia.h"
#include "support/ScriptedMessages.h"
#include "support/StatementBuilder.h"
#include "support/TestDatabase.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QtTest>

class TestStatementFileWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandsInTheMenu();
    void exportAndImport();
    void badFileChangesNothing();

private:
    // Triggers the action and answers its file dialog with the path.
    static bool ThroughDialog(QAction* action, const QString& path) {
        return WhenModal<QFileDialog>(
            [&path](QFileDialog& d) {
                d.selectFile(path);
                static_cast<QDialog&>(d).accept(); // QFileDialog::accept is protected
            },
            [action] { action->trigger(); });
    }
    Query& list() { return *window_->dmfZest()->qryZest(); }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ScopedScriptedMessages> messages_;
    std::unique_ptr<TZestawienia> window_;
    int zId_ = 0;
};

void TestStatementFileWindow::init() {
    db_ = std::make_unique<TestDatabase>();
    db_->createAtVersion(7);
    messages_ = std::make_unique<ScopedScriptedMessages>();
    {
        StatementBuilder builder(db_->connection());
        zId_ = builder.everything();
    }
    window_ = std::make_unique<TZestawienia>(db_->connection());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestStatementFileWindow::cleanup() {
    window_.reset();
    messages_.reset();
    db_.reset();
}

void TestStatementFileWindow::commandsInTheMenu() {
    QStringList texts;
    for (QAction* a : window_->ksiegaMenu()->actions())
        texts << a->text();
    QVERIFY(texts.contains(QStringLiteral("Eksportuj do pliku…")));
    QVERIFY(texts.contains(QStringLiteral("Importuj z pliku…")));
    QVERIFY(window_->actEksportuj()->isEnabled());
    // Without a current statement there is nothing to export; importing is always offered.
    db_->connection().execute(QStringLiteral("DELETE FROM zestawienia"));
    window_->actRefresh()->trigger();
    QVERIFY(!window_->actEksportuj()->isEnabled());
    QVERIFY(window_->actImportuj()->isEnabled());
}

void TestStatementFileWindow::exportAndImport() {
    const QString path = db_->folder() + QStringLiteral("zestawienie.json");
    QVERIFY(list().locate(QStringLiteral("z_id"), zId_));
    QVERIFY(ThroughDialog(window_->actEksportuj(), path));
    QCOMPARE(messages_->log(),
             QStringList{QStringLiteral("information|Komunikat|Zestawienie zapisano w pliku %1.").arg(path)});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray file = written.readAll();
    QCOMPARE(file, ExportStatement(db_->connection(), zId_));

    // The statement goes; the file brings it back as a new one, current in the register.
    db_->connection().execute(QStringLiteral("DELETE FROM zestawienia"));
    window_->actRefresh()->trigger();
    QCOMPARE(list().recordCount(), 0);
    messages_->shown.clear();
    QVERIFY(ThroughDialog(window_->actImportuj(), path));
    QCOMPARE(list().recordCount(), 1);
    const int newId = int(list().fieldByName(QStringLiteral("z_id")).asInteger());
    QVERIFY(newId != zId_);
    QCOMPARE(messages_->log(),
             QStringList{QStringLiteral("information|Komunikat|Zaimportowano zestawienie z pliku "
                                        "%1 (Nr sys. %2).")
                             .arg(path)
                             .arg(newId)});
    QCOMPARE(ExportStatement(db_->connection(), newId), file);
}

void TestStatementFileWindow::badFileChangesNothing() {
    const QString path = db_->folder() + QStringLiteral("zly.json");
    QFile bad(path);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"format": "ostoja-statement", "version": 3})");
    bad.close();
    const int statements = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM zestawienia"));
    QVERIFY(ThroughDialog(window_->actImportuj(), path));
    QCOMPARE(messages_->log(),
             QStringList{
                 QStringLiteral("error|Błąd|Zestawienia z pliku %1 nie zaimportowano; baza danych pozostała "
                                "bez zmian.\nversion: nieznana wersja formatu 3 (program czyta wersję 1)")
                     .arg(path)});
    QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM zestawienia")), statements);
}

QTEST_MAIN(TestStatementFileWindow)
#include "tst_StatementFileWindow.moc"
