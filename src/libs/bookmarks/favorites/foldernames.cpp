#include "bookmarks/favorites/foldernames.h"

#include "platform/folderlisting.h"

#include <algorithm>

namespace bookmarks {

namespace {

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

bool sameFolder(const platform::FileIdentity& a, const platform::FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode;
}

} // namespace

void FolderNames::takeChanges()
{
    using Kind = platform::FolderChanges::Change::Kind;
    for (const platform::FolderChanges::Change& change : m_changes.changes()) {
        if (change.kind == Kind::Lost) {
            m_listings.clear();
            continue;
        }
        const auto kept = m_listings.find(change.folder);
        if (kept == m_listings.end())
            continue;
        if (change.kind == Kind::FolderGone) {
            m_listings.erase(kept);
            continue;
        }
        const QString key = folded(change.name);
        if (change.kind == Kind::Removed)
            kept->byFolded.remove(key, change.name);
        else if (!kept->byFolded.contains(key, change.name))
            kept->byFolded.insert(key, change.name);
        kept->told = true;
    }
}

const FolderNames::Listing* FolderNames::listing(const QString& folder)
{
    takeChanges();
    const std::optional<platform::FileIdentity> identity = platform::fileIdentityOf(folder);
    if (!identity) {
        m_listings.remove(folder);
        return nullptr;
    }
    const auto kept = m_listings.find(folder);
    if (kept != m_listings.end() && sameFolder(kept->identity, *identity)
        && (kept->told || kept->identity == *identity)) {
        kept->identity = *identity;
        kept->told = false;
        return &*kept;
    }
    // Watched before it is listed, so that no change during the listing goes untold.
    const bool watched = m_changes.watch(folder);
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::listFolder(folder);
    if (!entries) {
        m_listings.remove(folder);
        return nullptr;
    }
    Listing listed{*identity, false, {}};
    for (const platform::FolderEntry& entry : *entries)
        listed.byFolded.insert(folded(entry.name), entry.name);
    if (!watched) {
        m_listings.remove(folder);
        m_unwatched = std::move(listed);
        return &m_unwatched;
    }
    return &*m_listings.insert(folder, std::move(listed));
}

QStringList FolderNames::like(const QString& folder, const QString& name)
{
    const Listing* names = listing(folder);
    if (!names)
        return {};
    QStringList found = names->byFolded.values(folded(name));
    std::ranges::sort(found);
    return found;
}

bool FolderNames::holdsOther(const QString& folder, const QString& name, const QString& own)
{
    if (!own.isEmpty() && folded(name) == folded(own))
        return false;
    const Listing* names = listing(folder);
    return names && names->byFolded.contains(folded(name));
}

} // namespace bookmarks
