/*
 * Formats numbers by a small picture format and parses typed text into numbers. In the format, '0'
 * marks a required digit, '#' an optional one, and a ',' anywhere turns on thousands grouping.
 * Output groups thousands with a space and uses a comma as the decimal separator. A double is
 * first converted to Decimal, so both overloads round the same way.
 */
#include "platform/data/NumberFormat.h"

#include "platform/Decimal.h"
#include "platform/data/DataError.h"

#include <cmath>

QString FormatNumber(double value, const QString& format) {
    // NaN and the infinities have no text, so they give an empty string.
    if (!std::isfinite(value))
        return {};
    return FormatNumber(Decimal::fromDouble(value), format);
}

QString FormatNumber(const Decimal& value, const QString& format) {
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? format : format.left(point);
    const QString fracPart = point < 0 ? QString() : format.mid(point + 1);
    // Decimals are counted from the part after the point: "0.0#" gives fixed 1 and optional 1.
    const int fixed = int(fracPart.count(QLatin1Char('0')));
    const int optional = int(fracPart.count(QLatin1Char('#')));
    const bool thousands = format.contains(QLatin1Char(','));
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));

    // Shown as stored: a value with more decimals than shown is rounded by the storage rule.
    const Decimal shown = value.rounded(fixed + optional, Rounding::HalfAwayFromZero);
    QString text = shown.toString();
    // The sign is taken off here and put back at the end, so padding and grouping apply to the
    // digits alone.
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    QString whole = text;
    QString frac;
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0) {
        whole = text.left(dot);
        frac = text.mid(dot + 1);
    }
    // Trailing zeros beyond the fixed decimals are dropped: with "0.0#", 2.50 gives 2,5 and 2.00
    // gives 2,0.
    while (frac.size() > fixed && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no required integer digit, a zero whole part disappears before decimals, so 0.5 in
    // "#.##" gives ,5.
    if (whole == QLatin1String("0") && minIntDigits == 0 && !frac.isEmpty())
        whole.clear();
    while (whole.size() < minIntDigits)
        whole.prepend(QLatin1Char('0'));
    if (thousands) {
        // A space goes in every three digits from the right: for 1234567, i runs 4 then 1, giving
        // 1 234 567.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(' '));
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    return shown.isNegative() ? QLatin1Char('-') + out : out;
}

bool ParseNumber(const QString& text, double* value) {
    std::optional<Decimal> d;
    try {
        // An empty optional means the text is not a number. The value is written only when a
        // pointer is given, so a null pointer just checks the text.
        d = Decimal::fromText(text);
    } catch (const DataError&) {
        return false; // beyond what the program computes with ("9e40"): no number for it
    }
    if (d && value)
        *value = d->toDouble();
    return d.has_value();
}
