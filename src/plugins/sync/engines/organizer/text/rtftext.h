#pragma once

// The plain text of a rich-text document, as a notepad page's body may hold one.

#include <QByteArray>
#include <QString>

#include <optional>

namespace org50 {

/// The text of an RTF document: groups, paragraphs and line breaks ("\par", "\line" as CR LF),
/// tabs, "\'hh" bytes in the system code page and "\uN" characters with their fallbacks
/// skipped; the text of destinations such as the font table, pictures and "\*" groups is left
/// out. Nothing for bytes that are not an RTF document or that end inside one badly.
std::optional<QString> RtfToPlainText(const QByteArray& rtf);

} // namespace org50
