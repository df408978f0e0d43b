#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

// A help book is a folder of HTML pages: "index.html", and "<topic number>.html" for each topic.
// The book "Harvane_eng.chm" is the folder "help/Harvane_eng" of the suite.

/// The book's folder, or an empty text when there is none. A relative name starts at "help".
KAVREL_EXPORT QString findHelpBook(const QString& name);

/// The names of the suite's books, sorted.
KAVREL_EXPORT QStringList helpBooks();

/// Opens a topic, or the start page when the book has no such topic. False when there is no book.
KAVREL_EXPORT bool showHelp(const QString& book, int topic = 0);

} // namespace platform
