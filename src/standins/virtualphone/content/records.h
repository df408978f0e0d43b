#pragma once

// Between items and the layer's records. A record's first member, its size, tells its type.

#include "virtualphone/content/items.h"

#include <optional>

namespace virtualphone {

/// Whether `record` is the kind's record.
bool isRecordOf(Kind kind, const void* record);

/// A deep copy; nothing when `record` is null or not the kind's record.
std::optional<Content> fromRecord(Kind kind, const void* record);

/// Overwrites `record`, which must be that of the item's kind, with blocks from the task heap.
void fillRecord(const Content& content, void* record);

/// Empties the kind's record without freeing what it points to.
void resetRecord(Kind kind, void* record);

/// Frees what any item record points to, and empties it. A zeroed record is left alone.
void releaseRecord(void* record);

void fillVersitRecord(const QByteArray& text, phone::VersitRecord& record);
void releaseVersitRecord(phone::VersitRecord& record);

} // namespace virtualphone
