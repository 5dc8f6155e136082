/*
 * Creates and drops databases through the engine's client library directly, without going through
 * a Connection. Both functions build the engine's connection string from a ConnectionTarget, call
 * Connection::useOwnLockFolder before touching the engine, and turn a failing status vector into a
 * DataError that carries the engine's text and SQL code.
 */
#include "platform/data/DatabaseCreator.h"

#include "platform/data/DataError.h"
#include "platform/data/EngineStatus.h"

#include <QFile>

namespace {

// Makes an SQL string literal by doubling each single quote, so a'b becomes 'a''b'. The path, user
// and password all enter the statement this way.
QByteArray Quoted(const QByteArray& text) {
    QByteArray out = text;
    out.replace('\'', "''");
    return '\'' + out + '\'';
}

} // namespace

QString ConnectionString(const ConnectionTarget& target) {
    if (target.host.isEmpty())
        return target.database;
    // A bare path is used when there is no host; otherwise host srv, port 3050 and path /d/x.fdb
    // give srv/3050:/d/x.fdb.
    return QStringLiteral("%1/%2:%3").arg(target.host).arg(target.port).arg(target.database);
}

void CreateEmptyDatabase(const ConnectionTarget& target) {
    Connection::useOwnLockFolder();
    QByteArray sql = "CREATE DATABASE " + Quoted(QFile::encodeName(ConnectionString(target)));
    if (!target.user.isEmpty())
        sql += " USER " + Quoted(target.user.toUtf8());
    if (!target.password.isEmpty())
        sql += " PASSWORD " + Quoted(target.password.toUtf8());
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250";

    ISC_STATUS_ARRAY status{};
    // Both handles must start at 0. CREATE DATABASE run through execute_immediate with a null
    // database handle creates the file and leaves the handle attached, so it is detached
    // afterwards.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        const QString message = EngineMessage(status);
        throw DataError(message, static_cast<int>(isc_sqlcode(status)));
    }
    isc_detach_database(status, &db);
}

void DropDatabase(const ConnectionTarget& target) {
    Connection::useOwnLockFolder();
    const QByteArray path = QFile::encodeName(ConnectionString(target));
    QByteArray dpb;
    // The database parameter buffer is a version byte followed by one entry per item: the tag, one
    // length byte, then the value.
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray& value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    if (!target.user.isEmpty())
        add(char(isc_dpb_user_name), target.user.toUtf8());
    if (!target.password.isEmpty())
        add(char(isc_dpb_password), target.password.toUtf8());

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    // The engine drops only an attached database. Because || stops at the first failure, the
    // status holds the failing call's error.
    if (isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData()) ||
        isc_drop_database(status, &db))
        throw DataError(EngineMessage(status), static_cast<int>(isc_sqlcode(status)));
}
