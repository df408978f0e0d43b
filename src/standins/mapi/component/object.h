#pragma once

// The reference counting and interface lookup of the stand-in's objects: an object answers its
// interface and each base interface named.

#include "mapi/api/codes.h"

#include "platform/component.h"

#include <atomic>

namespace mapistandin {

using mapi::HRESULT;
using mapi::ULONG;

template<typename Interface, typename... Bases>
class CObject : public Interface
{
public:
    void addRef() override { ++m_references; }

    void release() override
    {
        if (--m_references == 0)
            delete this;
    }

    void* queryInterface(const platform::Guid& interfaceId) override
    {
        if (interfaceId == Interface::kInterfaceId)
            return static_cast<Interface*>(this);
        void* found = nullptr;
        ((found = found ? found : baseIfAsked<Bases>(interfaceId)), ...);
        return found;
    }

protected:
    virtual ~CObject() = default;

private:
    template<typename Base>
    void* baseIfAsked(const platform::Guid& interfaceId)
    {
        return interfaceId == Base::kInterfaceId ? static_cast<Base*>(static_cast<Interface*>(this))
                                                 : nullptr;
    }

    std::atomic<int> m_references = 0;
};

/// Hands a new object to the caller with one reference.
template<typename Interface, typename Object>
Interface* handOut(Object* object)
{
    Interface* handed = object;
    handed->addRef();
    return handed;
}

} // namespace mapistandin
