/*
 * Fills in a dictionary row without saving it, for tests that drive the program from outside. When
 * the variable holds a class and at least one assignment, a handler on signedInAtStart waits for
 * the event loop, opens that browser, inserts a row into its main data set, types each value and
 * prints a marker.
 */
#include "app/ui/TestHooks.h"

#include "app/ui/TMain.h"
#include "forms/ui/TbcDictBrowser.h"
#include "platform/Console.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

#include <QTimer>

void InstallTestHooks(TMain& mainWindow) {
    // Splitting "CLASS|F=T" gives two parts. An unset variable gives one empty part, so nothing is
    // installed.
    const QStringList edit = qEnvironmentVariable("OSTOJA_TEST_PENDING_EDIT").split(QLatin1Char('|'));
    if (edit.size() < 2)
        return;
    QObject::connect(&mainWindow, &TMain::signedInAtStart, &mainWindow, [&mainWindow, edit] {
        // After the sign-in has returned to the event loop, as a user's first command would.
        QTimer::singleShot(0, &mainWindow, [&mainWindow, edit] {
            auto* browser =
                qobject_cast<TbcDictBrowser*>(mainWindow.OpenChildWindow(edit[0], Qt::WindowNoState));
            Query* q = browser ? browser->dsMain->dataSet() : nullptr;
            if (!q)
                return;
            if (!q->isActive())
                q->open();
            q->insert();
            for (const QString& assignment : edit.mid(1)) {
                // The value is the text after the first "=", so "NOTE=a=b" sets NOTE to "a=b".
                const qsizetype at = assignment.indexOf(QLatin1Char('='));
                q->fieldByName(assignment.left(at)).setText(assignment.mid(at + 1));
            }
            PrintOut(QStringLiteral("pending edit: ") + edit[0]);
        });
    });
}
