#include "platform/data/DatabaseBackup.h"

#include "platform/ShutdownSignals.h"
#include "platform/data/DataError.h"
#include "platform/data/EngineStatus.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kDetails = QStringLiteral("\nSzczegóły błędu:\n");

// A parameter block of the services: a tag, then a length (one byte in the attach block, two in the
// request) and the bytes.
class ParameterBlock {
public:
    explicit ParameterBlock(char first) { bytes_.append(first); }
    void append(char byte) { bytes_.append(byte); }
    void addAttach(char tag, const QByteArray& value) {
        bytes_.append(tag);
        bytes_.append(static_cast<char>(value.size()));
        bytes_.append(value);
    }
    void addRequest(char tag, const QByteArray& value) {
        bytes_.append(tag);
        bytes_.append(static_cast<char>(value.size() & 0xff));
        bytes_.append(static_cast<char>((value.size() >> 8) & 0xff));
        bytes_.append(value);
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Runs one action of the services manager to its end; the engine's text on failure.
QString RunService(const ConnectionTarget& target, const QByteArray& request) {
    Connection::useOwnLockFolder();
    ISC_STATUS_ARRAY status{};
    isc_svc_handle service = 0;
    ParameterBlock attach(isc_spb_version);
    attach.append(isc_spb_current_version);
    if (!target.user.isEmpty())
        attach.addAttach(isc_spb_user_name, target.user.toUtf8());
    if (!target.password.isEmpty())
        attach.addAttach(isc_spb_password, target.password.toUtf8());
    const QByteArray& spb = attach.bytes();
    const QByteArray name =
        target.host.isEmpty()
            ? QByteArray("service_mgr")
            : QStringLiteral("%1/%2:service_mgr").arg(target.host).arg(target.port).toUtf8();
    if (isc_service_attach(status, 0, name.constData(), &service, static_cast<unsigned short>(spb.size()),
                           spb.constData()))
        return EngineMessage(status);
    QString failure;
    if (isc_service_start(status, &service, nullptr, static_cast<unsigned short>(request.size()),
                          request.constData())) {
        failure = EngineMessage(status);
    } else {
        // The service reports its end by an empty line; a failure comes as the status of the query.
        const char ask[] = {isc_info_svc_line};
        char answer[4096];
        for (;;) {
            if (isc_service_query(status, &service, nullptr, 0, nullptr, sizeof ask, ask, sizeof answer,
                                  answer)) {
                failure = EngineMessage(status);
                break;
            }
            if (answer[0] != isc_info_svc_line)
                break;
            const int length =
                static_cast<unsigned char>(answer[1]) | (static_cast<unsigned char>(answer[2]) << 8);
            if (length == 0)
                break;
        }
    }
    ISC_STATUS_ARRAY detach{};
    isc_service_detach(detach, &service);
    return failure;
}

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

ConnectionTarget CurrentTarget(const Connection& connection) {
    const QSqlDatabase db = connection.database();
    ConnectionTarget target;
    target.host = db.hostName();
    if (db.port() > 0)
        target.port = db.port();
    target.database = db.databaseName();
    target.user = db.userName();
    target.password = db.password();
    return target;
}

void BackupDatabase(const ConnectionTarget& database, const QString& backupFile) {
    ParameterBlock request(isc_action_svc_backup);
    request.addRequest(isc_spb_dbname, NativePath(database.database));
    request.addRequest(isc_spb_bkp_file, NativePath(backupFile));
    const QString failure = RunService(database, request.bytes());
    if (!failure.isEmpty()) {
        // A backup cut short is no backup.
        if (database.host.isEmpty())
            QFile::remove(backupFile);
        throw DataError(
            QStringLiteral("Nie udało się wykonać kopii zapasowej bazy danych „%1” do pliku „%2”.")
                .arg(database.database, backupFile) +
            kDetails + failure);
    }
}

namespace {

// Whether a database can be attached to: on a server, the one way to know it exists.
bool Attaches(const ConnectionTarget& database) {
    try {
        Connection probe(QStringLiteral("ostoja-restore-probe"));
        probe.open(database);
        probe.close();
        return true;
    } catch (const DataError&) {
        return false;
    }
}

} // namespace

void RestoreDatabase(const QString& backupFile, const ConnectionTarget& database, bool replace) {
    const bool local = database.host.isEmpty();
    const QString refused = QStringLiteral("Nie udało się odtworzyć bazy danych „%1” z kopii „%2”.")
                                .arg(database.database, backupFile);
    if (local && !QFileInfo::exists(backupFile))
        throw DataError(refused + kDetails + QStringLiteral("Nie ma pliku kopii zapasowej."));
    if (local ? QFileInfo::exists(database.database) : Attaches(database)) {
        if (!replace)
            throw DataError(QStringLiteral("Baza danych „%1” już istnieje. Aby ją zastąpić odtwarzaną kopią, "
                                           "użyj opcji --replace.")
                                .arg(database.database));
        // A database another program has open must not be pulled from under it (on a server, the
        // engine's restore refuses that itself).
        if (local) {
            Connection probe(QStringLiteral("ostoja-restore-probe"));
            probe.open(database);
            probe.close();
        }
    }
    // The engine's own restore tool in a process of its own: the services' restore inside this process
    // leaves a thread behind that can crash the process as it ends. Locally it writes a new file that
    // then takes the old one's place; on a server the server's own services do the work there, from a
    // backup file on the server, as the upgrade's and the backup command's backups are written.
    QStringList arguments{replace && !local ? QStringLiteral("-rep") : QStringLiteral("-c"),
                          QStringLiteral("-user"), database.user};
    QString into = database.database;
    if (local) {
        into += QStringLiteral(".odtwarzanie");
        QFile::remove(into);
    } else {
        arguments << QStringLiteral("-se")
                  << QStringLiteral("%1/%2:service_mgr").arg(database.host).arg(database.port);
    }
    arguments << backupFile << into;
    Connection::useOwnLockFolder();
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // The password through the environment, not on a command line every user of the machine can read.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    if (!database.password.isEmpty())
        environment.insert(QStringLiteral("ISC_PASSWORD"), database.password);
    gbak.setProcessEnvironment(environment);
    gbak.start(QStringLiteral("gbak"), arguments);
    QString failure;
    if (!gbak.waitForStarted()) {
        failure = QStringLiteral("Nie można uruchomić programu gbak: ") + gbak.errorString();
    } else {
        while (!gbak.waitForFinished(100)) {
            if (ShutdownSignals::Requested()) {
                gbak.kill();
                gbak.waitForFinished();
                failure = QStringLiteral("Przerwano.");
                break;
            }
        }
        if (failure.isEmpty() && (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0))
            failure = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    }
    if (!failure.isEmpty()) {
        if (local)
            QFile::remove(into);
        throw DataError(refused + kDetails + failure);
    }
    // rename() replaces the old file in one step.
    if (local && ::rename(NativePath(into).constData(), NativePath(database.database).constData()) != 0) {
        QFile::remove(into);
        throw DataError(refused + kDetails + QString::fromLocal8Bit(strerror(errno)));
    }
}
