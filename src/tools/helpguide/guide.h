#pragma once

#include <QString>

namespace helpguide {

/// The pages of a help book as one document: the start page, which lists the topics, then every
/// page that it links to, in the order of its links, each on a page of its own. Links lose their
/// targets, since a printed page has nowhere to go. An empty text when the book has no start page.
QString bookAsHtml(const QString& bookFolder);

/// Writes the document as an A4 PDF, laid out with the book's style sheet "help.css" where the
/// text layout understands it. False when the file cannot be written.
bool writePdf(const QString& html, const QString& bookFolder, const QString& pdfPath);

} // namespace helpguide
