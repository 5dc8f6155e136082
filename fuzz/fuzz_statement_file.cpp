// The statement file's reader on any bytes: a checked file or a Polish message naming the place, never
// a crash. A file it accepts is accepted again when written back out as JSON, and a refusal always
// says why.

#include "statementfile/StatementFileReader.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StatementFileRead read =
        ReadStatementFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!read.ok()) {
        if (read.error.trimmed().isEmpty())
            __builtin_trap();
        return 0;
    }
    const StatementFileRead again =
        ReadStatementFile(QJsonDocument(read.root).toJson(QJsonDocument::Compact));
    if (!again.ok())
        __builtin_trap();
    return 0;
}
