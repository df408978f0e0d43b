#pragma once

// The record streams of `ReadSource` and `WriteSource`, as every engine writes them.

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace engineshell {

/// "VERSION:2.1" for contacts, "VERSION:1.0" for every other data type.
QString DefaultVersionLine(std::int16_t dataType);

/// Reads the one entry of a write request from the stream's position (the entry records the
/// action), then rewinds the stream and cuts it to no bytes, so that it is ready for the reply.
/// 0 with the entry; otherwise the reader's non-zero result, no entry and the stream untouched.
int TakeRequestEntry(syncmodel::CvStream& stream, std::int16_t action,
                     std::unique_ptr<syncmodel::CEntry>& entry);

/// The container begin of the data type and the version line, ended by CR LF.
void BeginReply(syncmodel::CvStream& stream, std::int16_t dataType, const QString& versionLine);
/// The container end of the data type.
void EndReply(syncmodel::CvStream& stream, std::int16_t dataType);

/// The reply of a write: the stream rewound and cut to no bytes, then the entry in the container
/// of its data type, with no version line.
void WriteEntryReply(syncmodel::CvStream& stream, std::int16_t dataType,
                     const syncmodel::CEntry& entry);

} // namespace engineshell
