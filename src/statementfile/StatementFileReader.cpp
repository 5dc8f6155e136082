/*
 * Checks a statement file before import. The bytes lose a leading UTF-8 byte order mark and are
 * parsed as JSON, and the format name and version are tested before anything else. The rest of the
 * document is then walked against the format's root node: CheckObject and CheckChild call each
 * other down the tree of nodes, and CheckValue tests each value against its column. Every check
 * stops at the first fault and returns it as a dotted path with indices, so one message names one
 * place.
 */
#include "statementfile/StatementFileReader.h"

#include "platform/Decimal.h"
#include "statementfile/StatementFileFormat.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <optional>

using namespace StatementFile;

namespace {

// Builds the dotted path of a member: Join("", "podmiot") gives "podmiot", and
// Join("powietrze.tabela_a[2]", "zrodla") gives "powietrze.tabela_a[2].zrodla".
QString Join(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// The reason a value does not fit its column; empty when it fits.
QString CheckValue(const Column& c, const QJsonValue& v) {
    // A JSON null stands for no value and passes unless the column is required; an absent member
    // never gets here, CheckObject settles it first.
    if (v.isNull())
        return c.required ? QStringLiteral("brak wymaganej wartości") : QString();
    // Integer columns and numeric references share one rule: a JSON number with no fraction within
    // the 32-bit signed range, so 42 and 42.0 pass while 4.5, "42" and 3e9 fail.
    const bool numericKey = c.kind == Kind::Integer || (c.kind == Kind::Reference && c.ref->numeric);
    if (numericKey) {
        const double d = v.toDouble();
        if (!v.isDouble() || std::floor(d) != d || std::fabs(d) > 2147483647.0)
            return QStringLiteral("oczekiwano liczby całkowitej");
        return {};
    }
    switch (c.kind) {
    case Kind::Text:
    case Kind::Reference: {
        if (!v.isString())
            return QStringLiteral("oczekiwano tekstu");
        const QString text = v.toString();
        // A required text of only blanks counts as missing, the same as an empty one.
        if (c.required && text.trimmed().isEmpty())
            return QStringLiteral("brak wymaganej wartości");
        // The length is QString::size, counted in UTF-16 code units, so a character outside the
        // Basic Multilingual Plane counts as two.
        if (c.size > 0 && text.size() > c.size)
            return QStringLiteral("tekst dłuższy niż %1 znaków").arg(c.size);
        return {};
    }
    case Kind::Decimal: {
        if (!v.isDouble())
            return QStringLiteral("oczekiwano liczby");
        // The size first: only a number of sensible size is turned into a decimal.
        const int whole = c.size - c.scale;
        if (std::fabs(v.toDouble()) >= std::pow(10.0, whole))
            return QStringLiteral("liczba za duża (najwyżej %1 cyfr przed przecinkiem)").arg(whole);
        // The number is printed with 15 significant digits and read back; it fits only if rounding
        // to the scale changes nothing, so with scale 2, 1.23 passes and 1.234 fails. Text that
        // Decimal cannot read fails the same way.
        const std::optional<Decimal> d = Decimal::fromText(QString::number(v.toDouble(), 'g', 15));
        if (!d || d->rounded(c.scale, Rounding::TiesToEven) != *d)
            return c.scale == 0 ? QStringLiteral("oczekiwano liczby bez części ułamkowej")
                                : QStringLiteral("za dużo miejsc po przecinku (najwyżej %1)").arg(c.scale);
        return {};
    }
    case Kind::Date: {
        // Both tests are needed: the pattern demands exactly four, two and two digits, and QDate
        // refuses days that do not exist, such as a thirtieth of February.
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QDate date = QDate::fromString(v.toString(), Qt::ISODate);
        if (!v.isString() || !form.match(v.toString()).hasMatch() || !date.isValid())
            return QStringLiteral("oczekiwano daty w postaci RRRR-MM-DD");
        if (date.year() < 1900 || date.year() > 2100)
            return QStringLiteral("data spoza lat 1900–2100");
        return {};
    }
    // Never reached: Integer values took the numeric branch above.
    case Kind::Integer:
        break;
    }
    return {};
}

// Declared ahead because CheckChild and CheckObject call each other for nested objects.
QString CheckObject(const QJsonObject& o, const Node& node, const QString& path);

QString CheckChild(const Child& child, const QJsonValue& v, const QString& path) {
    if (v.isNull())
        return child.required ? path + QStringLiteral(": brak wymaganej wartości") : QString();
    if (!child.array) {
        if (!v.isObject())
            return path + QStringLiteral(": oczekiwano obiektu");
        return CheckObject(v.toObject(), *child.node, path);
    }
    // An empty array passes even for a required child; only null or absence counts as missing.
    if (!v.isArray())
        return path + QStringLiteral(": oczekiwano tablicy");
    const QJsonArray items = v.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString itemPath = path + QStringLiteral("[%1]").arg(i);
        if (!items.at(i).isObject())
            return itemPath + QStringLiteral(": oczekiwano obiektu");
        const QString error = CheckObject(items.at(i).toObject(), *child.node, itemPath);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString CheckObject(const QJsonObject& o, const Node& node, const QString& path) {
    // Members in the order of the format, so that the first fault named is the first one a reader
    // of the format would meet.
    for (const Column& c : node.columns) {
        const QJsonValue v = o.value(c.key);
        // Absence and null differ: absence is judged here by required alone, while null goes to
        // CheckValue.
        if (v.isUndefined()) {
            if (c.required)
                return Join(path, c.key) + QStringLiteral(": brak wymaganej wartości");
            continue;
        }
        const QString problem = CheckValue(c, v);
        if (!problem.isEmpty())
            return Join(path, c.key) + QStringLiteral(": ") + problem;
    }
    for (const Child& child : node.children) {
        const QJsonValue v = o.value(child.key);
        if (v.isUndefined()) {
            if (child.required)
                return Join(path, child.key) + QStringLiteral(": brak wymaganej wartości");
            continue;
        }
        const QString error = CheckChild(child, v, Join(path, child.key));
        if (!error.isEmpty())
            return error;
    }
    // Unknown members are looked for last, so a fault in a known member is reported before any
    // unknown one.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        bool known = false;
        for (const Column& c : node.columns)
            known = known || c.key == it.key();
        for (const Child& child : node.children)
            known = known || child.key == it.key();
        if (!known)
            return Join(path, it.key()) + QStringLiteral(": nieznane pole");
    }
    return {};
}

} // namespace

StatementFileRead ReadStatementFile(const QByteArray& bytes) {
    StatementFileRead read;
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        read.error = QStringLiteral("Plik nie jest poprawnym dokumentem JSON (błąd przy znaku %1).")
                         .arg(parseError.offset + 1);
        return read;
    }
    if (!document.isObject()) {
        read.error = QStringLiteral("Plik nie jest plikiem zestawienia: oczekiwano obiektu JSON.");
        return read;
    }
    const QJsonObject root = document.object();
    // The format and its version first: a file of another kind or version is named as such rather
    // than by its first unknown member.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
        read.error = QStringLiteral("format: to nie jest plik zestawienia (oczekiwano „%1”)")
                         .arg(QLatin1String(kFormatName));
        return read;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a JSON number equal to kVersion: the string "1" is refused and shown in
    // quotes, and an absent version shows empty quotes.
    if (!version.isDouble() || version.toDouble() != kVersion) {
        read.error = QStringLiteral("version: nieznana wersja formatu %1 (program czyta wersję %2)")
                         .arg(version.isDouble() ? QString::number(version.toDouble())
                                                 : QStringLiteral("„%1”").arg(version.toVariant().toString()),
                              QString::number(kVersion));
        return read;
    }
    read.error = CheckObject(root, TheFormat().root, QString());
    // root stays empty unless the whole tree passed, so callers test ok() before using it.
    if (read.ok())
        read.root = root;
    return read;
}
