// The Polish number parser on any text: a number or a refusal, never a crash. A number read is shown
// back through the formatter, and what the formatter shows reads back as a number.

#include "platform/Decimal.h"
#include "platform/data/DataError.h"
#include "platform/data/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    double value = 0;
    if (!ParseNumber(text, &value))
        return 0;
    if (!std::isfinite(value))
        __builtin_trap();
    for (const char* format : {"0.00", "#,##0.00", "0.000", "0.######", "0.00,"}) {
        QString shown;
        try {
            shown = FormatNumber(value, QString::fromLatin1(format));
        } catch (const DataError&) {
            continue; // beyond what an exact decimal holds: refused in words
        }
        double again = 0;
        if (!ParseNumber(shown, &again))
            __builtin_trap();
    }
    return 0;
}
