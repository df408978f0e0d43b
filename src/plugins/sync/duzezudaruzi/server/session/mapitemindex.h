#pragma once

#include "platform/export.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace duzezudaruzi {

class CBorrowedObjectArray;

/// The positions of a session's incoming map items by the server's id that each maps (its
/// Target), in the order of the list, so that a lookup costs the maps of that id and not all of
/// them. It takes in the items added since the last lookup, and starts over once the list was
/// emptied or one of its slots given another element. A position may since hold no map item, or
/// one of another id: a caller looks at the item there.
class KAVREL_EXPORT CMapItemIndex
{
public:
    /// Positions of the map items whose Target is `serverId`.
    const std::vector<int>& WithServerId(const CBorrowedObjectArray& maps, const QString& serverId);
    /// Positions of the map items whose Target, made relative, is `relativeId`.
    const std::vector<int>& WithRelativeServerId(const CBorrowedObjectArray& maps,
                                                 const QString& relativeId);

private:
    void follow(const CBorrowedObjectArray& maps);

    const CBorrowedObjectArray* m_list = nullptr;
    std::uint64_t m_changes = 0;
    int m_indexed = 0;
    QHash<QString, std::vector<int>> m_byServerId;
    QHash<QString, std::vector<int>> m_byRelativeServerId;
};

} // namespace duzezudaruzi
