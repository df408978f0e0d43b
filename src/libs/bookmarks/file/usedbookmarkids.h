#pragma once

#include "platform/export.h"

#include <QString>

namespace bookmarks {

/// The identifiers that the bookmark file's elements were given in this process since the list
/// was last emptied. An id once given stays taken until then.
class KAVREL_EXPORT UsedBookmarkIds
{
public:
    static void Add(const QString& id);
    static bool Contains(const QString& id);
    static void Clear();
};

/// A fresh identifier "rdf:#$" followed by the millisecond tick count in base 64, least
/// significant digit first; one that is taken is made again a millisecond later. Not registered.
KAVREL_EXPORT QString NewBookmarkId();

} // namespace bookmarks
