#pragma once

#include <QByteArray>

class QTextDocument;

namespace installer {

/// Reads a document in the rich text format into `document`: paragraphs and line breaks, bold,
/// italic and underlined runs, characters as "\'hh" (Windows-1252) and "\uN", and the groups
/// that hold no text (font and colour tables, pictures, "\*" destinations) skipped. Web
/// addresses in the text become links. Anything else is ignored; no input fails.
void ReadRtf(const QByteArray& bytes, QTextDocument& document);

/// Plain text: UTF-16 with its byte-order mark, else UTF-8; web addresses become links.
void ReadPlainText(const QByteArray& bytes, QTextDocument& document);

} // namespace installer
