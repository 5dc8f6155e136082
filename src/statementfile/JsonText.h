#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A JSON value written in the order it is built: objects keep their members in the order they were
// added and numbers keep the text they were given ("93.00" stays "93.00"), so that a statement file
// is the same text every time the same statement is written.
class JsonText {
public:
    static JsonText object();
    static JsonText array();
    static JsonText string(const QString& text);
    // A number given as its JSON text ("12", "-0.50").
    static JsonText number(const QString& text);
    static JsonText null();

    // Members of an object and items of an array.
    JsonText& add(const QString& key, const JsonText& value);
    JsonText& append(const JsonText& value);
    bool isEmpty() const { return members_.isEmpty() && items_.isEmpty(); }

    // UTF-8 text, two blanks of indentation per level, one line end at the end.
    QByteArray toJson() const;

private:
    enum class Kind { Object, Array, String, Number, Null };
    explicit JsonText(Kind kind) : kind_(kind) {}
    void write(QByteArray& out, int depth) const;

    Kind kind_;
    QString text_;
    QList<QPair<QString, JsonText>> members_;
    QList<JsonText> items_;
};
