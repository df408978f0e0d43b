#pragma once

#include "ostrel/imaging/bitmaputil.h"

namespace ostrel {

class CZeltBitmap;

/// The process's cache of skin pictures: one decoded picture per (module, id, mirrored), shared
/// by reference count, mirrored exactly when its key says so, whatever the layout is while it
/// loads. A change of theme leaves it alone: the new module's pictures have keys
/// of their own.
class KAVREL_EXPORT CZeltResourceManager
{
public:
    virtual ~CZeltResourceManager() = default;

    /// False when the slot is null or filled, or the picture cannot be loaded.
    static bool LoadBitmapW(CZeltBitmap** slot, ModuleHandle module, std::uint32_t id, int mirrored,
                            const char16_t* type = u"PNG");
    /// A picture that follows the layout: mirrored while the library lays out right to left.
    static bool LoadLayoutBitmap(CZeltBitmap** slot, ModuleHandle module, std::uint32_t id,
                                 const char16_t* type = u"PNG");
    /// Returns one reference; false when the slot is empty or its picture is not the cache's.
    static bool UnloadBitmap(CZeltBitmap** slot);

    /// The number of holders of a picture; 0 when it is not cached.
    static int referenceCount(const CZeltBitmap* bitmap);
};

} // namespace ostrel
