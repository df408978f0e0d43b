#pragma once

#include "syncml/objects/itemobject.h"

#include "platform/export.h"

#include <memory>

namespace syncml {

/// The owned Item list of a command: null until made.
class KAVREL_EXPORT CSMLItemHolder
{
public:
    CSMLItemObjectArray* GetItems() const { return m_items.get(); }
    /// 0 made, 1 one existed (unchanged).
    int CreateItems();
    /// 0 deleted with every Item, 1 there was none.
    int DeleteItems();

protected:
    std::unique_ptr<CSMLItemObjectArray> m_items;
};

/// The server engine's change record of a command sent to the phone; this library only carries
/// the pointer.
class CEntryStatusObject;

} // namespace syncml
