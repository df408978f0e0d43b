#pragma once

#include "phone/api/codes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace virtualphone {

/// What stands behind a handle. Calls that are under way keep it alive after it was closed.
class HandleObject
{
public:
    virtual ~HandleObject() = default;

    /// Called once, with no lock held: ends the object's threads, listeners and blocked calls.
    virtual void close() {}
};

/// One function family of a library: its nested initialisation and its open handles.
/// A library keeps it for good (`static Family& family = *new Family;`), since a program may end
/// with handles open.
class Family
{
public:
    phone::Code initialize();
    /// The last one closes every handle that is still open, so that no thread outlives it.
    phone::Code terminate();

    /// A handle is never null and never used twice.
    template<typename Handle>
    Handle open(std::shared_ptr<HandleObject> object)
    {
        return reinterpret_cast<Handle>(insert(std::move(object)));
    }

    /// Null unless `handle` is open and stands for an `Object`.
    template<typename Object>
    std::shared_ptr<Object> find(const void* handle) const
    {
        return std::dynamic_pointer_cast<Object>(lookUp(handle));
    }

    /// What `action` answers for the `Object` behind `handle`; ESARV_INVALID_HANDLE when there is
    /// none.
    template<typename Object, typename Action>
    phone::Code with(const void* handle, Action action) const
    {
        const std::shared_ptr<Object> object = find<Object>(handle);
        return object ? action(*object) : phone::ESARV_INVALID_HANDLE;
    }

    template<typename Object>
    phone::Code close(const void* handle)
    {
        return find<Object>(handle) ? remove(handle) : phone::ESARV_INVALID_HANDLE;
    }

private:
    std::uintptr_t insert(std::shared_ptr<HandleObject> object);
    std::shared_ptr<HandleObject> lookUp(const void* handle) const;
    phone::Code remove(const void* handle);

    mutable std::mutex m_mutex;
    int m_users = 0;
    std::uintptr_t m_lastHandle = 0;
    std::map<std::uintptr_t, std::shared_ptr<HandleObject>> m_objects;
};

} // namespace virtualphone
