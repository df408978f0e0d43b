#include "bookmarks/favorites/foldernames.h"

#include "platform/folderlisting.h"

#include <algorithm>

namespace bookmarks {

namespace {

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

const FolderNames::Listing* FolderNames::listing(const QString& folder)
{
    const std::optional<platform::FileIdentity> identity = platform::fileIdentityOf(folder);
    if (!identity) {
        m_listings.remove(folder);
        return nullptr;
    }
    const auto kept = m_listings.constFind(folder);
    if (kept != m_listings.cend() && kept->identity == *identity)
        return &*kept;
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::listFolder(folder);
    if (!entries) {
        m_listings.remove(folder);
        return nullptr;
    }
    Listing listed{*identity, {}};
    for (const platform::FolderEntry& entry : *entries)
        listed.byFolded.insert(folded(entry.name), entry.name);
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

template<typename Change>
void FolderNames::follow(const QString& folder, Change change)
{
    const auto kept = m_listings.find(folder);
    if (kept == m_listings.end())
        return;
    const std::optional<platform::FileIdentity> identity = platform::fileIdentityOf(folder);
    if (!identity) {
        m_listings.erase(kept);
        return;
    }
    change(kept->byFolded);
    kept->identity = *identity;
}

void FolderNames::added(const QString& folder, const QString& name)
{
    follow(folder, [&](QMultiHash<QString, QString>& names) {
        if (!names.contains(folded(name), name))
            names.insert(folded(name), name);
    });
}

void FolderNames::removed(const QString& folder, const QString& name)
{
    follow(folder, [&](QMultiHash<QString, QString>& names) { names.remove(folded(name), name); });
}

} // namespace bookmarks
