#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>

namespace platform {

/// The code page of stored and sent 8-bit text.
inline constexpr int kSystemCodePage = 1252;
inline constexpr int kUtf8CodePage = 65001;

/// iconv's name for a code page number. Code pages 0 and 1252 give "CP1252", which this library
/// converts itself: every byte stands for one character and back, the five that the code page
/// leaves unassigned for U+0081, U+008D, U+008F, U+0090 and U+009D.
KAVREL_EXPORT QByteArray charsetOfCodePage(int codePage);

/// Bytes that are not of the character set become U+FFFD. None when the set is unknown.
KAVREL_EXPORT std::optional<QString> decodeText(QByteArrayView bytes, const QByteArray& charset);

/// Characters that the set lacks become "?". None when the set is unknown.
KAVREL_EXPORT std::optional<QByteArray> encodeText(QStringView text, const QByteArray& charset);

KAVREL_EXPORT QString fromSystemCodePage(QByteArrayView bytes);
KAVREL_EXPORT QByteArray toSystemCodePage(QStringView text);
/// The same written to `out`, which has room for a byte for each unit of the text: answers the
/// end of what it wrote.
KAVREL_EXPORT char* toSystemCodePage(QStringView text, char* out);
/// Whether every character of the text has a byte of its own in the code page, so that none
/// becomes "?".
KAVREL_EXPORT bool fitsSystemCodePage(QStringView text);

/// The content of a text file: by its byte-order mark, else as UTF-8.
KAVREL_EXPORT QString decodeTextFile(QByteArrayView bytes);

} // namespace platform
