/*
 * Serialises a tree of JsonText values to indented UTF-8 text. The factories fix each value's
 * kind, and add and append collect object members and array items in call order. toJson starts the
 * recursive write at depth 0; write indents nested values by their depth and quotes strings
 * through Quote.
 */
#include "statementfile/JsonText.h"

namespace {

void Quote(QByteArray& out, const QString& text) {
    out += '"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
            else
                out += QString(c).toUtf8();
        }
    }
    out += '"';
}

void Indent(QByteArray& out, int depth) {
    out += '\n';
    out += QByteArray(2 * depth, ' ');
}

} // namespace

JsonText JsonText::object() {
    return JsonText(Kind::Object);
}

JsonText JsonText::array() {
    return JsonText(Kind::Array);
}

JsonText JsonText::string(const QString& text) {
    JsonText v(Kind::String);
    v.text_ = text;
    return v;
}

// The text is not checked; write copies it out as Latin-1, so it must already be valid JSON number
// text.
JsonText JsonText::number(const QString& text) {
    JsonText v(Kind::Number);
    v.text_ = text;
    return v;
}

JsonText JsonText::null() {
    return JsonText(Kind::Null);
}

// Keys are not checked for duplicates. write emits members only for an object value and items only
// for an array.
JsonText& JsonText::add(const QString& key, const JsonText& value) {
    members_.append({key, value});
    return *this;
}

JsonText& JsonText::append(const JsonText& value) {
    items_.append(value);
    return *this;
}

QByteArray JsonText::toJson() const {
    QByteArray out;
    write(out, 0);
    out += '\n';
    return out;
}

// An empty object or array is written as {} or [] inline. Otherwise each entry starts its own line
// one level deeper, and the closing bracket returns to `depth`. For example, an object holding a =
// 1 at depth 0 gives "{", then two blanks and "a": 1, then "}".
void JsonText::write(QByteArray& out, int depth) const {
    switch (kind_) {
    case Kind::String:
        Quote(out, text_);
        return;
    case Kind::Number:
        out += text_.toLatin1();
        return;
    case Kind::Null:
        out += "null";
        return;
    case Kind::Object:
        if (members_.isEmpty()) {
            out += "{}";
            return;
        }
        out += '{';
        for (qsizetype i = 0; i < members_.size(); ++i) {
            if (i > 0)
                out += ',';
            Indent(out, depth + 1);
            Quote(out, members_.at(i).first);
            out += ": ";
            members_.at(i).second.write(out, depth + 1);
        }
        Indent(out, depth);
        out += '}';
        return;
    case Kind::Array:
        if (items_.isEmpty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (i > 0)
                out += ',';
            Indent(out, depth + 1);
            items_.at(i).write(out, depth + 1);
        }
        Indent(out, depth);
        out += ']';
        return;
    }
}
