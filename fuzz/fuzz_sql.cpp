// The SQL script splitter on any text: statements without their terminator and surrounding blanks,
// none of them empty, never a crash or a hang.

#include "platform/data/SqlScript.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& statement : SplitSqlScript(text))
        if (statement.isEmpty() || statement != statement.trimmed())
            __builtin_trap();
    return 0;
}
