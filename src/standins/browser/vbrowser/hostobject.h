#pragma once

// The base of the browser's own component objects: a reference count and the interface ids that
// an object answers.

#include "bookmarks/host/browsercomponents.h"

#include <QString>

#include <initializer_list>

namespace vbrowser {

template<typename Interface>
class CHostObject : public Interface
{
public:
    virtual ~CHostObject() = default;

    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    browserhost::nsresult QueryInterface(const browserhost::nsID& iid, void** result) override
    {
        if (!result)
            return browserhost::NS_ERROR_INVALID_ARG;
        if (iid == browserhost::kSupportsId || answers(iid)) {
            AddRef();
            *result = static_cast<Interface*>(this);
            return browserhost::NS_OK;
        }
        *result = nullptr;
        return browserhost::NS_ERROR_NO_INTERFACE;
    }

protected:
    virtual bool answers(const browserhost::nsID&) const { return false; }

private:
    std::uint32_t m_references = 0;
};

/// The text of a browser string.
QString textOf(const browserhost::nsAString& text);
QString textOf(const browserhost::nsACString& text);
void setText(browserhost::nsAString& container, const QString& text);
void setText(browserhost::nsACString& container, const QString& text);

/// Hands out a new reference of an object.
template<typename Interface, typename Object>
browserhost::nsresult handOut(Object* object, Interface** result)
{
    if (!result)
        return browserhost::NS_ERROR_INVALID_ARG;
    *result = object;
    if (!object)
        return browserhost::NS_ERROR_FAILURE;
    object->AddRef();
    return browserhost::NS_OK;
}

} // namespace vbrowser
