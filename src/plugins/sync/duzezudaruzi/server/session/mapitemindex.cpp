/*
 * Answers which positions of a borrowed list hold map items for a server id, from two hashes of
 * positions. Each lookup first lets follow bring both hashes up to date with the list and then
 * reads the one it needs. The reference returned points into the index or at one shared empty
 * vector, so it should be used up before the next lookup, which may grow or clear the hashes.
 */
#include "sync/duzezudaruzi/server/session/mapitemindex.h"

#include "sync/duzezudaruzi/server/session/syncsession.h"

#include "syncml/commands/mapobject.h"
#include "syncml/objects/cmdobject.h"

namespace duzezudaruzi {

namespace {

const std::vector<int> kNone;

const std::vector<int>& positionsOf(const QHash<QString, std::vector<int>>& index,
                                    const QString& key)
{
    const auto found = index.constFind(key);
    return found == index.cend() ? kNone : *found;
}

} // namespace

void CMapItemIndex::follow(const CBorrowedObjectArray& maps)
{
    // Appending does not raise Changes(), so growth alone keeps the index: with 3 positions
    // indexed and 5 items in the list, only positions 3 and 4 are read.
    if (m_list != &maps || m_changes != maps.Changes() || m_indexed > maps.GetSize()) {
        m_list = &maps;
        m_changes = maps.Changes();
        m_indexed = 0;
        m_byServerId.clear();
        m_byRelativeServerId.clear();
    }
    for (; m_indexed < maps.GetSize(); ++m_indexed) {
        // A null slot fails the cast as well; its position still counts as indexed and is not
        // looked at again until a rebuild.
        const auto* map = dynamic_cast<const syncml::CSMLMapItemObject*>(maps.GetAt(m_indexed));
        if (!map)
            continue;
        m_byServerId[map->GetTargetLocURI()].push_back(m_indexed);
        m_byRelativeServerId[syncml::RelativeURI(map->GetTargetLocURI())].push_back(m_indexed);
    }
}

const std::vector<int>& CMapItemIndex::WithServerId(const CBorrowedObjectArray& maps,
                                                    const QString& serverId)
{
    follow(maps);
    return positionsOf(m_byServerId, serverId);
}

const std::vector<int>& CMapItemIndex::WithRelativeServerId(const CBorrowedObjectArray& maps,
                                                            const QString& relativeId)
{
    follow(maps);
    return positionsOf(m_byRelativeServerId, relativeId);
}

} // namespace duzezudaruzi
