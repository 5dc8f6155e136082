/*
 * Wraps one named QIBASE connection: opening it, running statements, explicit transactions, and
 * turning driver errors into DataError with readable text. Every failure goes through fail(). On a
 * server connection, fail() recognises a lost connection, stores it in lost_ and calls
 * onConnectionLost once; from then on database() throws that stored error for each statement.
 * Transaction is a scoped guard that joins or owns a transaction, and a file-level pointer holds
 * the program's main connection.
 */
#include "platform/data/Connection.h"

#include "platform/data/DataError.h"
#include "platform/data/SqlParams.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <unistd.h>

// The database's own text is preferred over the driver's. A native code that is not a number gives
// code 0.
DataError MakeDataError(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The database holds WIN1250 text: say plainly what the engine refuses in its own terms.
    if (code == SqlCode::StringTruncation) {
        if (text.contains(QLatin1String("transliterate"), Qt::CaseInsensitive))
            text = QStringLiteral("Tekst zawiera znak, którego baza danych nie może przechować (dozwolone są "
                                  "znaki strony kodowej Windows-1250, w tym wszystkie polskie litery).\n"
                                  "Szczegóły błędu:\n") +
                   text;
        else if (text.contains(QLatin1String("string right truncation"), Qt::CaseInsensitive))
            text =
                QStringLiteral("Tekst jest dłuższy, niż pozwala pole w bazie danych.\nSzczegóły błędu:\n") +
                text;
        else if (text.contains(QLatin1String("out of range"), Qt::CaseInsensitive) ||
                 text.contains(QLatin1String("integer overflow"), Qt::CaseInsensitive))
            text = QStringLiteral("Liczba jest za duża dla pola w bazie danych.\nSzczegóły błędu:\n") + text;
    }
    // Another transaction changed the row meanwhile: waited for ("update conflicts with concurrent
    // update") or met without waiting ("lock conflict on no wait transaction").
    if (code == SqlCode::UpdateConflict ||
        (code == -901 && text.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive)))
        return DataError(ConcurrentChangeMessage() + QStringLiteral("\nSzczegóły błędu:\n") + text,
                         SqlCode::UpdateConflict);
    return DataError(text, ok ? code : 0);
}

namespace {

// The engine's words for a connection to a server that is gone.
bool IsLostConnection(const DataError& error) {
    static const QRegularExpression lost(
        QStringLiteral("connection (shutdown|lost|reset|refused)|(reading|writing) data (from|to) the "
                       "connection|network error|broken pipe"),
        QRegularExpression::CaseInsensitiveOption);
    // Both the code and one of the wordings must match; other -902 failures stay ordinary errors.
    return error.sqlCode() == SqlCode::CannotOpen && lost.match(error.message()).hasMatch();
}

} // namespace

DataError Connection::fail(const QSqlError& error) {
    const DataError e = MakeDataError(error);
    // An embedded connection (empty host) is never marked lost. Once lost_ is set, later failures
    // are returned as they are.
    if (lost_ || target_.host.isEmpty() || !IsLostConnection(e))
        return e;
    lost_ = DataError(QStringLiteral("Utracono połączenie z serwerem bazy danych %1 (port %2, baza %3).\n"
                                     "Zmiany, które nie zostały jeszcze zapisane, nie zostały zapisane. "
                                     "Program zostanie zamknięty.\nSzczegóły błędu:\n%4")
                          .arg(target_.host)
                          .arg(target_.port)
                          .arg(target_.database, e.message()),
                      SqlCode::ConnectionLost);
    // The server's transaction is gone, so close() will not try to roll it back.
    inTransaction_ = false;
    if (onConnectionLost)
        onConnectionLost(*lost_);
    return *lost_;
}

Connection::Connection(const QString& name) : name_(name) {}

Connection::~Connection() {
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

void Connection::useOwnLockFolder() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    // One folder per user id, for example ostoja-firebird-1000 under the temporary folder. An
    // already set FIREBIRD_LOCK is kept.
    const QString folder = QDir::tempPath() + QStringLiteral("/ostoja-firebird-%1").arg(getuid());
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

void Connection::open(const ConnectionTarget& target) {
    useOwnLockFolder();
    // Closing first rolls back anything pending on the previous target. An existing registration
    // under the same name is then reused.
    close();
    QSqlDatabase db = QSqlDatabase::contains(name_)
                          ? QSqlDatabase::database(name_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
    db.setHostName(target.host);
    if (!target.host.isEmpty())
        db.setPort(target.port);
    db.setDatabaseName(target.database);
    db.setUserName(target.user);
    db.setPassword(target.password);
    if (!db.open())
        throw MakeDataError(db.lastError());
    // The target is kept and lost_ cleared only after a successful open, so reopening makes a lost
    // connection usable again.
    target_ = target;
    lost_.reset();
}

void Connection::close() {
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) {
        if (inTransaction_)
            db.rollback();
        inTransaction_ = false;
        db.close();
    }
}

bool Connection::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

// Every statement passes through here, so after a loss each one fails at once with the stored
// error.
QSqlDatabase Connection::database() const {
    if (lost_)
        throw *lost_;
    if (!QSqlDatabase::contains(name_))
        throw DataError(QStringLiteral("Brak połączenia z bazą danych."));
    return QSqlDatabase::database(name_, false);
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // InlineNulls gets a copy of the values together with the SQL, and that copy, as InlineNulls
    // leaves it, is bound in order.
    QVariantList bound = values;
    if (!q.prepare(InlineNulls(sql, bound)))
        throw fail(q.lastError());
    for (const QVariant& v : bound)
        q.addBindValue(v);
    if (!q.exec())
        throw fail(q.lastError());
    return q;
}

void Connection::execute(const QString& sql) {
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw fail(q.lastError());
}

QVariant Connection::selectValue(const QString& sql) {
    QSqlQuery q = run(sql);
    // Only the first column of the first row counts; an empty result gives a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

void Connection::beginTransaction() {
    QSqlDatabase db = database();
    if (!db.transaction())
        throw fail(db.lastError());
    inTransaction_ = true;
}

void Connection::commit() {
    QSqlDatabase db = database();
    // The flag is cleared before committing, so a failed commit leaves no transaction marked as
    // open. The rollback is skipped when the connection is lost.
    inTransaction_ = false;
    if (!db.commit()) {
        const DataError error = fail(db.lastError());
        if (!lost_)
            db.rollback(); // work refused at commit time must not stay pending
        throw error;
    }
}

void Connection::rollback() {
    QSqlDatabase db = database();
    inTransaction_ = false;
    if (!db.rollback())
        throw fail(db.lastError());
}

int Connection::nextKey(const QString& generator) {
    // The generator name is spliced into the SQL, so it is checked first. "GEN_X" gives "SELECT
    // GEN_ID( GEN_X, 1 ) retID FROM RDB$DATABASE" once chop removes the semicolon. A null result
    // reads as 0.
    CheckIdentifier(generator);
    // The statement as the engine's tools show it, without the terminator a prepared one refuses.
    QString sql = QString::asprintf("SELECT GEN_ID( %s, %u ) retID FROM RDB$DATABASE;",
                                    generator.toUtf8().constData(), 1u);
    sql.chop(1);
    return selectValue(sql).toInt();
}

Connection::Transaction::Transaction(Connection& connection)
    : connection_(connection), own_(!connection.inTransaction()) {
    if (own_)
        connection_.beginTransaction();
}

Connection::Transaction::~Transaction() {
    // No rollback is needed when a lost connection or a commit has already cleared the
    // transaction.
    if (own_ && !done_ && connection_.inTransaction()) {
        try {
            connection_.rollback();
        } catch (const DataError&) {
            // Nothing more can be undone; the failure that brought us here is the one to report.
        }
    }
}

void Connection::Transaction::commit() {
    // done_ is set before committing, so the destructor never rolls back after a commit that
    // threw, because commit() handles its own failure. A guard that joined another transaction
    // commits nothing.
    done_ = true;
    if (own_)
        connection_.commit();
}

namespace {
Connection* mainConnection = nullptr;
}

Connection& MainConnection() {
    if (!mainConnection)
        throw DataError(QStringLiteral("Brak połączenia z bazą danych."));
    return *mainConnection;
}

// A null pointer makes MainConnection throw again.
void SetMainConnection(Connection* connection) {
    mainConnection = connection;
}
