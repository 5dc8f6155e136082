#include "app/ConnectionLoss.h"

#include "platform/Messages.h"
#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QTimer>

void EndProgramWhenConnectionLost(Connection& connection, Messages& messages) {
    connection.onConnectionLost = [&messages](const DataError& error) {
        // Told from the event loop, not from inside the statement that failed.
        QTimer::singleShot(0, QCoreApplication::instance(), [&messages, text = error.message()] {
            messages.error(text, QStringLiteral("Utracono połączenie z serwerem bazy danych"));
            QCoreApplication::exit(1);
        });
    };
}
