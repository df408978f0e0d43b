#pragma once

// Writing properties. `head` is a name with its parameters; every result ends with CR LF.

#include <QString>

namespace virtualphone::versit {

/// A value that needs no encoding, on one line.
QByteArray plainLine(const QByteArray& head, const QByteArray& value);

/// In the manner of vCard 3.0: UTF-8, escaped and folded, with semicolons between the components.
QByteArray escapedLine(const QByteArray& head, const QStringList& components);
QByteArray base64Line(const QByteArray& head, const QByteArray& bytes);

/// In the manner of vCalendar 1.0: ASCII, quoted-printable where the text needs it, a backslash
/// escaped.
QByteArray asciiLine(const QByteArray& head, const QString& text);
QByteArray quotedPrintableLine(const QByteArray& head, const QString& text);
/// Components in the manner of vCard 2.1: backslashes and semicolons within them escaped,
/// quoted-printable where the text needs it, and long lines folded only in front of the value's
/// own blanks.
QByteArray classicLine(const QByteArray& head, const QStringList& components);
/// Base64 in the manner of vCard 2.1, ended by an empty line.
QByteArray classicBase64Line(const QByteArray& head, const QByteArray& bytes);

/// With every kind of line break turned into `lineBreak`.
QString withLineBreaks(QString text, QChar lineBreak);

} // namespace virtualphone::versit
