// The statement tools in the windows: "Kopiuj na następny okres…" of the statement register asks for
// the rate year, copies and shows the new statement; "Sprawdź zestawienie" of the statement window
// lists the findings grouped by severity, and a double click opens the window of a finding with its
// place and rows current.

#include "air/TdmfZestAir.h"
#include "statements/ui/StatementContentWindows.h"
#include "statements/ui/TZestawienia.h"
#include "statements/ui/TZestawieniaPoz.h"
#include "statementtools/StatementFixture.h"
#include "statementtools/ui/StatementToolWindows.h"
#include "statementtools/ui/TKopiujZestawienie.h"
#include "statementtools/ui/TUwagiZestawienia.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestStatementToolWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        f_.setUp();
        RegisterStatementToolWindows();
    }
    void cleanup() {
        RegisterContentWindow(ContentButton::TabelaA, {});
        f_.tearDown();
    }

    void copyFromTheRegister();
    void statementWindowHasTheCheck();
    void findingsGroupedAndOpenedOnTheirRow();

private:
    StatementFixture f_;
};

void TestStatementToolWindows::copyFromTheRegister() {
    TZestawienia reg(f_.cn());
    reg.show();
    Query& z = *reg.dmfZest()->qryZest();
    QVERIFY(z.locate(QStringLiteral("z_id"), f_.zId));
    QVERIFY(reg.actKopiuj()->isEnabled());
    QCOMPARE(reg.actKopiuj()->text(), QStringLiteral("Kopiuj na następny okres…"));
    QString rateYear;
    QVERIFY(WhenModal<TKopiujZestawienie>(
        [&](TKopiujZestawienie& d) {
            rateYear = d.cmbRokStOpl()->currentText();
            d.btnOK()->click();
        },
        [&] { reg.actKopiuj()->trigger(); }));
    QCOMPARE(rateYear, QStringLiteral("2012"));
    const int made = int(z.fieldByName(QStringLiteral("z_id")).asInteger());
    QVERIFY(made != f_.zId);
    QCOMPARE(z.fieldByName(QStringLiteral("pr_nazwa")).asString().trimmed(), QStringLiteral("I półrocze"));
    QCOMPARE(
        f_.messages->log(),
        QStringList{QStringLiteral("information|Komunikat|Utworzono: Zestawienie za I półrocze 2012 (Nr sys. "
                                   "%1), stawki roku 2012.")
                        .arg(made)});

    // Cancelled: nothing is made and the register stays where it was.
    const int statements = f_.value(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt();
    QVERIFY(WhenModal<TKopiujZestawienie>([](TKopiujZestawienie& d) { d.btnAnuluj()->click(); },
                                          [&] { reg.actKopiuj()->trigger(); }));
    QCOMPARE(f_.value(QStringLiteral("SELECT COUNT(*) FROM zestawienia")).toInt(), statements);
    QCOMPARE(z.fieldByName(QStringLiteral("z_id")).asInteger(), made);
}

void TestStatementToolWindows::statementWindowHasTheCheck() {
    TZestawieniaPoz w;
    auto* button = w.findChild<QPushButton*>(ContentButton::Sprawdz);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Sprawdź zestawienie"));
    QVERIFY(button->isEnabled());
}

void TestStatementToolWindows::findingsGroupedAndOpenedOnTheirRow() {
    f_.cn().execute(QStringLiteral("UPDATE instalacje_dzialalnosci SET ild_pwgp_id = NULL"));
    f_.cn().execute(QStringLiteral(
        "UPDATE oplaty_ta SET ota_wielkosc_emisji = 0 WHERE ota_id = (SELECT MIN(ota_id) FROM oplaty_ta)"));
    TdmfZestAir& air = f_.dm->content<TdmfZestAir>();
    // The lists stand elsewhere, as a window left them: on the second substance.
    air.qryOplTA()->last();

    // Table A stands in for its window: it shows its lists and says which rows are current.
    QList<int> shown;
    RegisterContentWindow(ContentButton::TabelaA, [&](TdmfZest&, QWidget* parent) {
        QDialog d(parent);
        QTimer::singleShot(20, &d, [&] {
            for (const auto& [q, key] :
                 {std::pair{air.qryInstDz(), "ild_id"}, std::pair{air.qryZrWprSubst(), "zws_id"},
                  std::pair{air.qryOplTA(), "ota_id"}})
                shown << int(q->fieldByName(QString::fromLatin1(key)).asInteger());
            d.accept();
        });
        d.exec();
    });

    TUwagiZestawienia w(*f_.dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeWidget& list = *w.lstUwagi();
    QCOMPARE(list.topLevelItemCount(), 2);
    QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("Błędy (1)"));
    QCOMPARE(list.topLevelItem(1)->text(0), QStringLiteral("Ostrzeżenia (1)"));
    QTreeWidgetItem* zero = list.topLevelItem(1)->child(0);
    QCOMPARE(zero->text(1), QStringLiteral("Wielkość emisji wynosi 0."));
    const Finding finding = w.findings().at(1);

    list.scrollToItem(zero);
    const QRect rect = list.visualItemRect(zero);
    // The click that starts a double click, then the second one.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(shown, (QList<int>{finding.placeKey, finding.groupKey, finding.rowKey}));
    // The statement is checked again when the window closes.
    QCOMPARE(w.findings().size(), 2);

    // A finding in a window that is not built in opens nothing.
    RegisterContentWindow(ContentButton::TabelaA, {});
    shown.clear();
    const QPoint again = list.visualItemRect(list.topLevelItem(1)->child(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, again);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, again);
    QVERIFY(shown.isEmpty());
}

QTEST_MAIN(TestStatementToolWindows)
#include "tst_StatementToolWindows.moc"
