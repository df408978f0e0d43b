#pragma once

#include "platform/export.h"

#include <QStringList>

#include <functional>

namespace platform {

// A help book is a folder of HTML pages: "index.html", and "<topic number>.html" for each topic.
// The book "Harvane_eng.chm" is the folder "help/Harvane_eng" of the suite.

/// The book's folder, or an empty text when there is none. A relative name starts at "help".
KAVREL_EXPORT QString findHelpBook(const QString& name);

/// The names of the suite's books, sorted.
KAVREL_EXPORT QStringList helpBooks();

/// Opens a topic, or the start page when the book has no such topic. False when there is no book.
/// When the book is there but no program could show it, `onNoViewer` is called once, maybe after
/// the return, on the calling thread; it tells the user `noHelpViewerText()`.
KAVREL_EXPORT bool showHelp(const QString& book, int topic = 0,
                            const std::function<void()>& onNoViewer = {});

/// What the user is told when the help cannot be shown for want of a program.
KAVREL_EXPORT QString noHelpViewerText();

} // namespace platform
