/*
 * Turns the configuration file into connection properties. ReadBytes loads the file,
 * ParseConfiguration drops a byte-order mark, and IniSection collects the case-folded keys of
 * section "database". The values are then trimmed and mapped onto a TRConProp, with defaults for
 * absent keys. A read failure becomes a std::runtime_error that carries the native path and the
 * system's reason.
 */
#include "app/ConfigReader.h"

#include "platform/crypto/ConfigCipher.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace {

// The database server's factory-default administrator password.
const QString kFactoryPassword = QStringLiteral("masterkey");

[[noreturn]] void ThrowUnreadable(const QString& iniPath, const QString& reason) {
    throw std::runtime_error(QStringLiteral("Nie można odczytać pliku konfiguracyjnego aplikacji: %1 (%2)")
                                 .arg(QDir::toNativeSeparators(iniPath), reason)
                                 .toStdString());
}

// Keys of one section of an INI text, keyed by their case-folded names. Section and key names match
// regardless of letter case; a key given twice keeps its first value; lines without "=" and comment
// lines are ignored.
class IniSection {
public:
    IniSection(const QString& text, const QString& section) {
        const QString wanted = section.toCaseFolded();
        bool inSection = false;
        // Lines are split on LF only; trimming removes a trailing CR, so CRLF files read the same.
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
                continue;
            }
            if (line.startsWith(u'[')) {
                const qsizetype close = line.indexOf(u']');
                // For "[ Database ]", close is 11 and mid(1, 10) gives " Database ", which is
                // trimmed and folded to "database"; without "]" the rest of the line is taken.
                const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
                inSection = name.toString().toCaseFolded() == wanted;
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (!inSection || eq < 0) {
                continue;
            }
            const QString key = line.left(eq).trimmed().toString().toCaseFolded();
            if (!m_values.contains(key)) {
                // The value is stored untrimmed: "Host = srv" gives key "host" with value " srv",
                // and callers trim it.
                m_values.insert(key, line.mid(eq + 1).toString());
            }
        }
    }

    std::optional<QString> value(const QString& key) const {
        const auto it = m_values.constFind(key.toCaseFolded());
        if (it == m_values.constEnd()) {
            return std::nullopt;
        }
        return *it;
    }

    QString value(const QString& key, const QString& defaultValue) const {
        return value(key).value_or(defaultValue);
    }

private:
    QHash<QString, QString> m_values;
};

QByteArray ReadBytes(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ThrowUnreadable(iniPath, file.errorString());
    }
    QByteArray bytes = file.readAll();
    // readAll can fail after a successful open, so the error is checked again.
    if (file.error() != QFileDevice::NoError) {
        ThrowUnreadable(iniPath, file.errorString());
    }
    return bytes;
}

} // namespace

TRConProp ReadConfiguration(const QString& iniPath, const QString& programFolder) {
    return ParseConfiguration(ReadBytes(iniPath), programFolder);
}

TRConProp ParseConfiguration(QByteArray content, const QString& programFolder) {
    // Without this, a section header on the first line would not start with '[' and its section
    // would never match.
    if (content.startsWith("\xEF\xBB\xBF")) {
        content.remove(0, 3);
    }
    const IniSection db(QString::fromUtf8(content), QStringLiteral("database"));

    QString folder = programFolder;
    // With '/' as the native separator, "/opt/prog" becomes "/opt/prog/"; an empty folder stays
    // empty.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) {
        folder += QDir::separator();
    }

    TRConProp prop;
    prop.embedded =
        db.value(QStringLiteral("embedded"), QString()).trimmed().compare(u"YES", Qt::CaseInsensitive) == 0;
    if (prop.embedded) {
        prop.host.clear();
        // An embedded connection ignores host and port from the file and uses port 3050.
        prop.port = QStringLiteral("3050");
    } else {
        prop.host = db.value(QStringLiteral("host"), QString()).trimmed();
        prop.port = db.value(QStringLiteral("port"), QString()).trimmed();
    }
    prop.database = db.value(QStringLiteral("database"), QStringLiteral("arvo.fdb"))
                        .trimmed()
                        .replace(QStringLiteral("${APP_DIR}"), folder, Qt::CaseInsensitive)
                        .trimmed();
    prop.user = db.value(QStringLiteral("user"), QStringLiteral("sysdba")).trimmed();
    // Only a value written into the file is enciphered; without the key the factory password applies
    // as it is (deciphering it would yield nothing usable).
    const std::optional<QString> password = db.value(QStringLiteral("password"));
    // A present but empty key still goes through DecipherPassword; only an absent key falls back
    // to the default.
    prop.password = password ? DecipherPassword(password->trimmed()) : kFactoryPassword;
    return prop;
}
