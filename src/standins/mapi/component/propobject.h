#pragma once

// What every object with properties shares: reading, setting and deleting them, their streams
// and the store's named properties.

#include "lasterror.h"
#include "object.h"
#include "propvalues.h"

#include "mapi/store/profilestore.h"

#include "mapi/api/interfaces.h"

namespace mapistandin {

HRESULT setProperties(PropertyBag& bag, ULONG count, const SPropValue* values,
                      mapi::SPropProblemArray** problems, const std::function<bool(ULONG)>& fixed);
HRESULT deleteProperties(PropertyBag& bag, const mapi::SPropTagArray* tags,
                         mapi::SPropProblemArray** problems,
                         const std::function<bool(ULONG)>& fixed);
HRESULT idsFromNames(mapistore::ProfileStore* store, ULONG count, mapi::MAPINAMEID** names,
                     ULONG flags, mapi::SPropTagArray** tags);
/// The property as a stream that holds `owner`; its commit stores the bytes in `bag`.
HRESULT openPropertyStream(platform::IComponent* owner, PropertyBag& bag, ULONG tag, ULONG flags,
                           platform::IComponent** object, const std::function<void()>& changed);

template<typename Interface, typename... Bases>
class CPropObject : public CObject<Interface, Bases..., mapi::IMAPIProp>
{
public:
    HRESULT GetProps(const mapi::SPropTagArray* tags, ULONG flags, ULONG* count,
                     SPropValue** values) override
    {
        return valuesOf(shownProperties(), tags, (flags & mapi::MAPI_UNICODE) != 0, count, values);
    }

    HRESULT SetProps(ULONG count, const SPropValue* values,
                     mapi::SPropProblemArray** problems) override
    {
        if (!isWritable())
            return mapi::MAPI_E_NO_ACCESS;
        const HRESULT result = setProperties(properties(), count, values, problems,
                                             [this](ULONG id) { return isComputed(id); });
        changed();
        return result;
    }

    HRESULT DeleteProps(const mapi::SPropTagArray* tags,
                        mapi::SPropProblemArray** problems) override
    {
        if (!isWritable())
            return mapi::MAPI_E_NO_ACCESS;
        const HRESULT result = deleteProperties(properties(), tags, problems,
                                                [this](ULONG id) { return isComputed(id); });
        changed();
        return result;
    }

    HRESULT GetIDsFromNames(ULONG count, mapi::MAPINAMEID** names, ULONG flags,
                            mapi::SPropTagArray** tags) override
    {
        return idsFromNames(namedStore(), count, names, flags, tags);
    }

    HRESULT GetLastError(HRESULT result, ULONG flags, mapi::MAPIERROR** error) override
    {
        return m_lastError.handOut(result, flags, error);
    }

    HRESULT OpenProperty(ULONG tag, const platform::Guid& interfaceId, ULONG, ULONG flags,
                         platform::IComponent** object) override
    {
        if (!object)
            return mapi::E_INVALIDARG;
        *object = nullptr;
        if (interfaceId != platform::IStream::kInterfaceId)
            return openObject(tag, interfaceId, flags, object);
        if ((flags & (mapi::MAPI_CREATE | mapi::MAPI_MODIFY)) && !isWritable())
            return mapi::MAPI_E_NO_ACCESS;
        return openPropertyStream(this, properties(), tag, flags, object, [this] { changed(); });
    }

protected:
    /// What GetLastError tells of the call that failed last.
    CLastError& lastError() { return m_lastError; }
    /// The properties as they are changed; kept by SaveChanges.
    virtual PropertyBag& properties() = 0;
    /// What GetProps shows: the properties with those the store works out.
    virtual PropertyBag shownProperties() { return properties(); }
    virtual mapistore::ProfileStore* namedStore() = 0;
    /// A property the store works out, which cannot be set.
    virtual bool isComputed(ULONG) const { return false; }
    virtual bool isWritable() const { return true; }
    virtual void changed() {}
    virtual HRESULT openObject(ULONG, const platform::Guid&, ULONG, platform::IComponent**)
    {
        return mapi::MAPI_E_NO_SUPPORT;
    }

private:
    CLastError m_lastError;
};

} // namespace mapistandin
