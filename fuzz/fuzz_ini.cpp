// The configuration file's reader on any bytes: connection properties, or a Polish error, never a
// crash. The password found is deciphered, so the cipher sees any text too.

#include "app/ConfigReader.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TRConProp p =
            ParseConfiguration(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                               QStringLiteral("/program/"));
        // The folder macro is expanded wherever it stands.
        if (p.database.contains(QLatin1String("${APP_DIR}"), Qt::CaseInsensitive))
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
