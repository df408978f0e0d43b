#pragma once

// The rows of the round trip's tables are found by the names that the command line gives them.

#include <QString>

#include <span>

namespace roundtrip {

/// The row whose `key` is `name`; null when no row has it.
template<typename Row>
const Row* findNamed(std::span<const Row> rows, const QString& name,
                     const char16_t* Row::*key = &Row::name)
{
    for (const Row& row : rows) {
        if (name == QString::fromUtf16(row.*key))
            return &row;
    }
    return nullptr;
}

} // namespace roundtrip
