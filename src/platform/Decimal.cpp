/*
 * A fixed-point decimal held as a 128-bit count of units and a scale of 0 to 30 decimal places, so
 * the value is units divided by ten to the scale. Values come in from text, doubles or QVariants
 * and leave as text, double or whole number. Addition and comparison first bring both sides to the
 * larger scale. An overflowing multiply or add and any scale outside the range throw DataError
 * through OutOfRange, while text that does not parse makes fromText return nullopt.
 */
#include "platform/Decimal.h"

#include "platform/data/DataError.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kMaxScale = 30;

[[noreturn]] void OutOfRange() {
    throw DataError(QStringLiteral("Wartość wykracza poza zakres obliczeń programu."));
}

// The shown callers pass 0 to 30, and ten to the 30th fits easily in 128 bits (about 1.7e38). An n
// of zero or less gives 1.
__int128 PowerOfTen(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Checked arithmetic: a result that would wrap throws instead.
__int128 Multiply(__int128 a, __int128 b) {
    __int128 r;
    if (__builtin_mul_overflow(a, b, &r))
        OutOfRange();
    return r;
}

__int128 Add(__int128 a, __int128 b) {
    __int128 r;
    if (__builtin_add_overflow(a, b, &r))
        OutOfRange();
    return r;
}

} // namespace

Decimal::Decimal(long long units, int scale) : units_(units), scale_(scale) {
    if (scale < 0 || scale > kMaxScale)
        OutOfRange();
}

// The unused bool only selects this overload, which takes a raw 128-bit count.
Decimal::Decimal(__int128 units, int scale, bool) : units_(units), scale_(scale) {
    if (scale < 0 || scale > kMaxScale)
        OutOfRange();
}

// Worked cases: 0.1 prints as "0.1" and becomes units 1, scale 1. 1e-40 prints as "1e-40", whose
// exponent is beyond 30, so it is printed again with 30 fixed decimals and becomes units 0, scale
// 30.
Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value))
        OutOfRange();
    // 15 significant digits hold every decimal a NUMERIC(18, n) column gives back for our amounts,
    // and drop the binary noise beyond them (0.1 is 0.1000000000000000055…).
    if (const auto d = fromText(QString::number(value, 'g', 15)))
        return *d;
    // Beyond the decimals kept a tiny value is rounded to the last of them; a huge one is out of range.
    if (std::abs(value) < 1)
        if (const auto d = fromText(QString::number(value, 'f', kMaxScale)))
            return *d;
    // Reached for large magnitudes such as 1e40, whose exponent of 40 the text parser rejects.
    OutOfRange();
}

// A null value gives a default-constructed Decimal. Types not listed, such as ULongLong and
// strings, are converted through their text.
Decimal Decimal::fromVariant(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return Decimal(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return {};
    if (const auto d = fromText(text))
        return *d;
    throw DataError(QStringLiteral("„%1” nie jest liczbą.").arg(text));
}

// A sign, digits with at most one comma or dot, and an optional exponent. Spaces and no-break
// spaces are dropped first, so "1 234,50" gives units 123450, scale 2. "2,5e3" gives units 25,
// scale 1, and the exponent turns that into units 2500, scale 0.
std::optional<Decimal> Decimal::fromText(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    __int128 units = 0;
    int scale = 0;
    int significant = 0; // digits that count, leading zeros left out
    bool sawDigit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            sawDigit = true;
            units = units * 10 + (c - u'0');
            if (units != 0)
                ++significant;
            if (point)
                ++scale;
            // With no more than 36 significant digits, the next multiplication by ten stays far
            // below the 128-bit limit.
            if (significant > 36 || scale > kMaxScale)
                return std::nullopt;
        } else if ((c == u',' || c == u'.') && !point) {
            point = true;
        } else {
            // Anything else ends the digits; only an exponent may follow, and any other leftover
            // makes the parse fail below.
            break;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        bool ok = false;
        // The rest of the text must be one integer, which may carry a sign. A bare "1e" fails
        // here.
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > kMaxScale)
            return std::nullopt;
        i = t.size();
    }
    if (i != t.size())
        return std::nullopt;
    scale -= exponent;
    if (scale < 0) {
        // Here a huge mantissa with a large exponent throws DataError rather than returning
        // nullopt.
        units = Multiply(units, PowerOfTen(-scale));
        scale = 0;
    }
    // 30 decimals with "e-1" reaches scale 31 and is rejected.
    if (scale > kMaxScale)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale, true);
}

double Decimal::toDouble() const {
    return toString().toDouble();
}

// Truncates towards zero: 12.99 gives 12, and -12.99 gives -12.
long long Decimal::toLongLong() const {
    const __int128 whole = units_ / PowerOfTen(scale_);
    if (whole > std::numeric_limits<long long>::max() || whole < std::numeric_limits<long long>::min())
        OutOfRange();
    return static_cast<long long>(whole);
}

// Trailing zeros are kept as the scale says. Units -5, scale 3 gives digits "5", which is padded
// until it is longer than the scale ("0005"), then "0.005" and "-0.005".
QString Decimal::toString() const {
    __int128 u = units_ < 0 ? -units_ : units_;
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(u % 10))));
        u /= 10;
    } while (u != 0);
    while (digits.size() <= scale_)
        digits.prepend(QLatin1Char('0'));
    if (scale_ > 0)
        digits.insert(digits.size() - scale_, QLatin1Char('.'));
    return units_ < 0 ? QLatin1Char('-') + digits : digits;
}

__int128 Decimal::unitsAt(int scale) const {
    return Multiply(units_, PowerOfTen(scale - scale_));
}

// Strips trailing zeros: units 1500, scale 3 becomes units 15, scale 1. A zero value ends at scale
// 0.
Decimal Decimal::normalised() const {
    Decimal d = *this;
    while (d.scale_ > 0 && d.units_ % 10 == 0) {
        d.units_ /= 10;
        --d.scale_;
    }
    return d;
}

// With fewer decimals than asked, the value is only padded. For 1.25 (units 125, scale 2) to one
// decimal: the divisor is 10, the quotient 12, the remainder 5, and twice the remainder equals the
// divisor, so it is a tie. TiesToEven keeps 1.2, and both other rules give 1.3. For -1.25, HalfUp
// gives -1.2 and HalfAwayFromZero gives -1.3.
Decimal Decimal::rounded(int decimals, Rounding rule) const {
    if (decimals < 0 || decimals > kMaxScale)
        OutOfRange();
    if (scale_ <= decimals)
        return Decimal(unitsAt(decimals), decimals, true);
    const __int128 divisor = PowerOfTen(scale_ - decimals);
    __int128 quotient = units_ / divisor;        // towards zero
    const __int128 remainder = units_ % divisor; // sign of the value
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    const int direction = units_ < 0 ? -1 : 1;
    bool awayFromZero = false;
    if (twice > divisor) {
        awayFromZero = true;
    } else if (twice == divisor) {
        switch (rule) {
        case Rounding::TiesToEven:
            awayFromZero = quotient % 2 != 0;
            break;
        case Rounding::HalfAwayFromZero:
            awayFromZero = true;
            break;
        case Rounding::HalfUp:
            awayFromZero = direction > 0;
            break;
        }
    }
    if (awayFromZero)
        quotient += direction;
    return Decimal(quotient, decimals, true);
}

Decimal Decimal::operator-() const {
    return Decimal(-units_, scale_, true);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    return Decimal(Add(a.unitsAt(scale), b.unitsAt(scale)), scale, true);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + (-b);
}

// Normalising first keeps the summed scale low: 1.50 times 2.00 becomes (15, 1) times (2, 0),
// which gives units 30, scale 1. A summed scale above 30 still throws.
Decimal operator*(const Decimal& a, const Decimal& b) {
    const Decimal x = a.normalised();
    const Decimal y = b.normalised();
    return Decimal(Multiply(x.units_, y.units_), x.scale_ + y.scale_, true);
}

bool operator==(const Decimal& a, const Decimal& b) {
    return (a <=> b) == std::strong_ordering::equal;
}

// Comparing at the common scale makes 1.5 equal to 1.50. Aligning can throw on overflow.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    const __int128 x = a.unitsAt(scale), y = b.unitsAt(scale);
    return x < y ? std::strong_ordering::less
                 : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Decimal RoundTwoDecimals(const Decimal& value) {
    return value.rounded(2, Rounding::TiesToEven);
}

Decimal RoundForStorage(const Decimal& value, int decimals) {
    return value.rounded(decimals, Rounding::HalfAwayFromZero);
}

Decimal RoundWholeZloty(const Decimal& value) {
    return value.rounded(0, Rounding::HalfUp);
}
