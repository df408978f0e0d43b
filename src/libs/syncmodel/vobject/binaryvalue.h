#pragma once

// The in-memory layout of a VALUE=BINARY2 value: the text part, ";", the raw bytes two to a
// UTF-16 unit in memory order, and a closing unit: 2 after an even count, or the byte 0xFF
// completing the last unit and then 3 after an odd one.

#include "platform/export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace syncmodel {

/// What a binary value holds. A value whose closing unit is neither 2 nor 3 is text without bytes.
struct BinaryValueParts
{
    QString text;
    /// The index of the first unit of bytes in the value.
    qsizetype bytesStart = 0;
    std::uint32_t count = 0;
};

/// The value laid out for `count` bytes, which the caller then writes from the answered index of
/// the first byte unit on; until then they are undefined.
KAVREL_EXPORT qsizetype BuildBinaryValue(QString& value, const QString& text, std::uint32_t count);
/// The value of the text and these bytes.
KAVREL_EXPORT QString MakeBinaryValue(const QString& text, QByteArrayView bytes);
KAVREL_EXPORT BinaryValueParts SplitBinaryValue(const QString& value);
/// The raw bytes of a binary value.
KAVREL_EXPORT QByteArray BinaryValueBytes(const QString& value);
/// Lays out the value for the name and bytes; a zero count leaves the byte part empty. Answers 1.
KAVREL_EXPORT int SetBinaryValue(QString& value, const QString& name, const void* bytes,
                                 std::uint32_t count);

} // namespace syncmodel
