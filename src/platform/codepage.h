#pragma once

#include "platform/export.h"

#include <QString>

#include <optional>

namespace platform {

/// The code page of stored and sent 8-bit text.
inline constexpr int kSystemCodePage = 1252;
inline constexpr int kUtf8CodePage = 65001;

/// iconv's name for a code page number.
KAVREL_EXPORT QByteArray charsetOfCodePage(int codePage);

/// Bytes that are not of the character set become U+FFFD. None when the set is unknown.
KAVREL_EXPORT std::optional<QString> decodeText(QByteArrayView bytes, const QByteArray& charset);

/// Characters that the set lacks become "?". None when the set is unknown.
KAVREL_EXPORT std::optional<QByteArray> encodeText(QStringView text, const QByteArray& charset);

KAVREL_EXPORT QString fromSystemCodePage(QByteArrayView bytes);
KAVREL_EXPORT QByteArray toSystemCodePage(QStringView text);

/// The content of a text file: by its byte-order mark, else as UTF-8.
KAVREL_EXPORT QString decodeTextFile(QByteArrayView bytes);

} // namespace platform
