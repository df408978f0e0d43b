#pragma once

#include "platform/export.h"
#include "platform/fileidentity.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QStringList>

namespace bookmarks {

/// The names of the entries of folders, for the collisions of names that ignore letter case: a
/// folder is listed once, and again only once it stands otherwise on the disk than after the
/// last listing or the last write told here, so that many writes into one folder do not each
/// list it whole. A change that another program makes in the same instant as a write told here
/// may be seen only at the folder's next change; a caller that would write over an entry looks
/// its exact name up on the disk.
class KAVREL_EXPORT FolderNames
{
public:
    /// The entries of `folder` whose names are `name` in any letter case, in the order of their
    /// names; none where the folder cannot be listed.
    QStringList like(const QString& folder, const QString& name);
    /// Whether an entry of the folder bears the name in any letter case, where that name is not
    /// `own` in any letter case.
    bool holdsOther(const QString& folder, const QString& name, const QString& own = QString());

    /// The caller put an entry of the name into the folder.
    void added(const QString& folder, const QString& name);
    /// The caller took the entry of the name out of the folder.
    void removed(const QString& folder, const QString& name);

private:
    struct Listing
    {
        platform::FileIdentity identity;
        /// Each name under its case-folded form.
        QMultiHash<QString, QString> byFolded;
    };
    /// The folder's listing as it stands now; null where it cannot be listed.
    const Listing* listing(const QString& folder);
    /// After a write told here: the folder's listing follows `change`, where it was kept.
    template<typename Change>
    void follow(const QString& folder, Change change);

    QHash<QString, Listing> m_listings;
};

} // namespace bookmarks
