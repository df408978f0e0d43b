#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace duzezudaruzi {

/// A header value as it stands after "Name: ", over several lines when long, without the line
/// break that ends it. A value holding a character outside 7-bit ASCII, or a CR or LF, becomes
/// UTF-8 encoded words, so that nothing in it can start a header line of its own. `used` is the
/// number of characters already on the first line.
KAVREL_EXPORT QString EncodeHeaderText(const QString& value, int used, bool foldAtBlanks);

/// "Name: value\r\n", the value as `EncodeHeaderText` writes it.
KAVREL_EXPORT QString FormatHeader(const QString& name, const QString& value, bool foldAtBlanks);

/// "Name: value\r\n" for one address: a display name that needs encoded words is encoded apart
/// from its "<address>", which stays readable.
KAVREL_EXPORT QString FormatSenderHeader(const QString& name, const QString& value,
                                         bool foldAtBlanks);

/// "Name: first,\r\n second\r\n" for a list whose entries are separated by ";", each address
/// written as `FormatSenderHeader` writes it. With
/// `escapeQuoted`, backslashes between double quotes are doubled.
KAVREL_EXPORT QString FormatAddressHeader(const QString& name, const QString& list,
                                          bool escapeQuoted);

/// A received header value as plain text: unfolded (one blank or tab after each line break
/// removed unless `keepBlank`), and its encoded words ("=?charset?B?...?=", "?Q?") decoded by
/// RFC 2047. What cannot be decoded stays as it stands.
KAVREL_EXPORT QString DecodeHeaderText(const QString& value, bool keepBlank);

/// The bytes of quoted-printable text: soft line breaks dropped, "=XX" read, and the private form
/// of a line break ("=", CR, "=", LF, "=") written as CR LF.
KAVREL_EXPORT QByteArray DecodeQuotedPrintable(QByteArrayView text);

} // namespace duzezudaruzi
