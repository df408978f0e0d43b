#pragma once

// Text between UTF-16 and a code page with the codec's treatment of line breaks: a line feed
// inside a value travels as U+2029 in a code page other than 0, and in code page 0 the line and
// paragraph separators become CR LF.

#include "platform/export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {
class IStream;
}

namespace syncmodel {

/// The bytes in a code page (0 the system's, 65000 UTF-7, 65001 UTF-8, 28591… ISO 8859): true
/// when there are characters.
KAVREL_EXPORT bool AllocWideFromBytes(QByteArrayView bytes, QString& out, int codePage);
KAVREL_EXPORT bool AllocBytesFromWide(QStringView text, QByteArray& out, int codePage);

/// Every line feed to U+2029, in place: 0 when one was replaced, 1 when none.
KAVREL_EXPORT int LineFeedsToParagraphSeps(QString& text);
KAVREL_EXPORT int ParagraphSepsToLineFeeds(QString& text);
/// Whether the text holds U+2028 or U+2029.
KAVREL_EXPORT bool HasLineSeparators(QStringView text);
/// Every U+2028 and U+2029 to CR LF.
KAVREL_EXPORT void ReplaceLineSeparators(QString& text);
/// Every CR LF to `replacement`, a zero character too.
KAVREL_EXPORT void ReplaceLineBreaks(QString& text, QChar replacement);

/// With `toLineFeeds` in a code page other than 0, U+2029 becomes a line feed.
KAVREL_EXPORT bool CodePageToWide(int codePage, QByteArrayView bytes, QString& out,
                                  bool toLineFeeds);
/// With `fromLineFeeds` in a code page other than 0 the caller's line feeds become U+2029 in
/// place; code page 0 writes the separators as CR LF.
KAVREL_EXPORT bool WideToCodePage(int codePage, QString& text, QByteArray& out, bool fromLineFeeds);
/// At most `limit` bytes. In a code page other than 0 a longer text is cut, never inside a
/// UTF-8 character; in code page 0 a longer text gives no bytes.
KAVREL_EXPORT bool WideToCodePageLimited(int codePage, QString& text, QByteArray& out, int limit,
                                         bool fromLineFeeds);
/// The text's bytes in the code page written to the stream: true when there were any.
KAVREL_EXPORT bool WriteWideToStream(platform::IStream* stream, const QString& text, int codePage);

/// A backslash in front of a backslash, ";" or "," removed; any other backslash is a character of
/// the text, as "C:\new" is, and stays.
KAVREL_EXPORT void RemoveBackslashEscapes(QString& text);
/// Splits "name <address>": the name before the first "<", the address up to the next ">" (or
/// the end); without "<" the whole text is the address. An empty name becomes the address; both
/// are trimmed and lose every double quote. True when the address holds "@".
KAVREL_EXPORT bool SplitNameAndAddress(const QString& text, QString& name, QString& address);

} // namespace syncmodel
