/*
 * Runs data operations and turns their exceptions into messages. OperationAborted is silent, and a
 * lost connection is left to its own handler. Other errors are shown at once, or from the event
 * loop in the deferred variants.
 */
#include "platform/ui/DataCommand.h"

#include "platform/Messages.h"
#include "platform/data/DataError.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

// Returns true only when the command finished without throwing.
bool RunDataCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const OperationAborted&) {
    } catch (const DataError& e) {
        // A lost server connection is told once, by the handler that ends the program.
        if (e.sqlCode() != SqlCode::ConnectionLost)
            ShowStandardError(e.message());
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void ShowStandardErrorLater(const QString& text) {
    // A text that is already waiting is not queued twice, so repeated failures before the event
    // loop runs show one message. The text leaves the set just before it is shown, so it can be
    // queued again after that.
    static QSet<QString> pending;
    if (pending.contains(text))
        return;
    pending.insert(text);
    QTimer::singleShot(0, QCoreApplication::instance(), [text] {
        pending.remove(text);
        ShowStandardError(text);
    });
}

// The same exception handling as RunDataCommand, but messages are shown later and nothing is
// returned.
void RunReportingLater(const std::function<void()>& step) {
    try {
        step();
    } catch (const OperationAborted&) {
    } catch (const DataError& e) {
        if (e.sqlCode() != SqlCode::ConnectionLost)
            ShowStandardErrorLater(e.message());
    } catch (const std::exception& e) {
        ShowStandardErrorLater(QString::fromLocal8Bit(e.what()));
    }
}
