#pragma once

// Components: reference-counted objects behind plain C++ interfaces. An interface derives from
// IComponent and has a `static constexpr Guid kInterfaceId`. componentfactory.h creates them.

#include "platform/guid.h"

#include <atomic>
#include <utility>

namespace platform {

class IComponent
{
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    /// The object as that interface, or null. Adds no reference.
    virtual void* queryInterface(const Guid& interfaceId) = 0;

protected:
    ~IComponent() = default;
};

/// Holds one reference.
template<typename Interface>
class ComponentPtr
{
public:
    ComponentPtr() = default;

    explicit ComponentPtr(Interface* object)
        : m_object(object)
    {
        if (m_object)
            m_object->addRef();
    }

    ComponentPtr(const ComponentPtr& other)
        : ComponentPtr(other.m_object)
    {}

    ComponentPtr(ComponentPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {}

    ComponentPtr& operator=(ComponentPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~ComponentPtr()
    {
        if (m_object)
            m_object->release();
    }

    Interface* get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    /// Another interface of the same object; null when it has none.
    template<typename Other>
    ComponentPtr<Other> as() const
    {
        void* other = m_object ? m_object->queryInterface(Other::kInterfaceId) : nullptr;
        return ComponentPtr<Other>(static_cast<Other*>(other));
    }

private:
    Interface* m_object = nullptr;
};

/// The base of a class that implements these interfaces. A new object has no reference yet.
template<typename First, typename... Others>
class Component : public First, public Others...
{
public:
    IComponent* identity() { return static_cast<First*>(this); }

    void addRef() override { ++m_references; }

    void release() override
    {
        if (--m_references == 0)
            delete this;
    }

    void* queryInterface(const Guid& interfaceId) override
    {
        for (void* found : {ifAsked<First>(interfaceId), ifAsked<Others>(interfaceId)...}) {
            if (found)
                return found;
        }
        return nullptr;
    }

protected:
    virtual ~Component() = default;

private:
    template<typename Interface>
    void* ifAsked(const Guid& interfaceId)
    {
        return interfaceId == Interface::kInterfaceId ? static_cast<Interface*>(this) : nullptr;
    }

    std::atomic<int> m_references = 0;
};

} // namespace platform

/// The entry point of a library of components: a new object of that class, or null.
extern "C" KAVREL_EXPORT platform::IComponent* kavrelCreateComponent(const platform::Guid& classId);
