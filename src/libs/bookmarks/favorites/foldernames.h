#pragma once

#include "platform/export.h"
#include "platform/fileidentity.h"
#include "platform/folderchanges.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QStringList>

namespace bookmarks {

/// The names of the entries of folders, for the collisions of names that ignore letter case: a
/// folder is listed once, and follows from then on the changes that the system tells of it,
/// whoever makes them, so that many writes into one folder do not each list it whole. It is
/// listed again once it is another folder or stands otherwise on the disk without a change told,
/// as after a change made from another computer. A folder that the system cannot watch is
/// listed at each look.
class KAVREL_EXPORT FolderNames
{
public:
    /// The entries of `folder` whose names are `name` in any letter case, in the order of their
    /// names; none where the folder cannot be listed.
    QStringList like(const QString& folder, const QString& name);
    /// Whether an entry of the folder bears the name in any letter case, where that name is not
    /// `own` in any letter case.
    bool holdsOther(const QString& folder, const QString& name, const QString& own = QString());

private:
    struct Listing
    {
        platform::FileIdentity identity;
        /// A change was told since the identity was taken, which it does not show.
        bool told = false;
        /// Each name under its case-folded form.
        QMultiHash<QString, QString> byFolded;
    };
    /// The folder's listing as it stands now; null where it cannot be listed.
    const Listing* listing(const QString& folder);
    /// The listings follow the changes told since the last look.
    void takeChanges();

    platform::FolderChanges m_changes;
    QHash<QString, Listing> m_listings;
    /// The listing of a folder that cannot be watched, good for one look.
    Listing m_unwatched;
};

} // namespace bookmarks
