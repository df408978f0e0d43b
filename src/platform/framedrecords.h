#pragma once

#include "platform/export.h"

#include <QByteArray>

#include <functional>

namespace platform {

/// A record as a journal appends it: its length, a digest of it and the record, so that the
/// reader tells a whole record from one that a kill or a power cut left cut short.
KAVREL_EXPORT QByteArray framedRecord(const QByteArray& record);

enum class FramedRead { Whole, End, Damaged };

/// Reads the framed record at `at` of `journal` and hands it to `take`, which answers whether it
/// holds what its writer wrote. Whole moves `at` past it; End stands at the journal's end, and at
/// a last record that was cut short: one that runs to the journal's end or past it, or is
/// followed by nothing but zeros. Damaged is any other record that does not read.
KAVREL_EXPORT FramedRead readFramedRecord(const QByteArray& journal, qsizetype& at,
                                          const std::function<bool(const QByteArray&)>& take);

/// Moves `at` past the framed record there by the length that it gives, whether or not the record
/// reads: false, with `at` left as it was, when no length is there or the record would run past
/// the journal's end.
KAVREL_EXPORT bool skipFramedRecord(const QByteArray& journal, qsizetype& at);

} // namespace platform
