#include "app/ui/ShutdownOnSignal.h"

#include "app/ui/TMain.h"
#include "platform/ShutdownSignals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// The last resort when closing hangs (an engine call that does not return): the process ends anyway.
void EndSoonWhateverHappens() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4500));
        ::_exit(1);
    }).detach();
}

} // namespace

void CloseForSignal(TMain& mainWindow) {
    // A modal window's close saves what it edits; one that refuses is closed all the same.
    for (int guard = 0; guard < 32; ++guard) {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal.data())) {
            dialog->reject();
            if (modal && modal->isVisible())
                dialog->QDialog::done(QDialog::Rejected);
        } else {
            modal->close();
        }
        if (modal && modal->isVisible())
            modal->hide();
    }
    mainWindow.closeChildren(true);
    QCoreApplication::exit(0);
}

void EndOnSignals(QApplication& app, TMain& mainWindow) {
    ShutdownSignals& shutdown = ShutdownSignals::Install();
    const QPointer<TMain> window(&mainWindow);
    auto end = [window] {
        static bool ending = false;
        if (ending || !window)
            return;
        ending = true;
        EndSoonWhateverHappens();
        CloseForSignal(*window);
    };
    QObject::connect(&shutdown, &ShutdownSignals::received, &mainWindow, end);
    // A signal that came while the program was starting is acted on as soon as the loop runs.
    if (ShutdownSignals::Requested())
        QTimer::singleShot(0, &mainWindow, end);

#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [window](QSessionManager& manager) {
                         if (!window || !manager.allowsInteraction())
                             return;
                         if (!window->closeChildren())
                             manager.cancel();
                         manager.release();
                     });
#else
    Q_UNUSED(app);
#endif
}
