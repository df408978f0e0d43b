#include "propobject.h"

#include "memory.h"
#include "propertystream.h"

#include "platform/codepage.h"

namespace mapistandin {

using namespace mapi;

namespace {

QByteArray streamBytesOf(const Property& property, ULONG type)
{
    if (property.type == PT_BINARY)
        return std::get<QByteArray>(property.value);
    const QString& text = std::get<QString>(property.value);
    if (type == PT_STRING8)
        return platform::toSystemCodePage(text);
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

Property propertyOfStreamBytes(const QByteArray& bytes, ULONG type)
{
    if (type == PT_BINARY)
        return {PT_BINARY, bytes};
    if (type == PT_STRING8)
        return {PT_UNICODE, platform::fromSystemCodePage(bytes)};
    return {PT_UNICODE, QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                           bytes.size() / 2)};
}

} // namespace

HRESULT setProperties(PropertyBag& bag, ULONG count, const SPropValue* values,
                      SPropProblemArray** problems, const std::function<bool(ULONG)>& fixed)
{
    if (count && !values)
        return E_INVALIDARG;
    std::vector<SPropProblem> found;
    for (ULONG index = 0; index < count; ++index) {
        const ULONG id = PROP_ID(values[index].ulPropTag);
        HRESULT problem = S_OK;
        std::optional<Property> property;
        if (fixed(id))
            problem = MAPI_E_COMPUTED;
        else
            property = propertyOf(values[index], problem);
        if (property)
            bag.set(id, std::move(*property));
        else
            found.push_back({index, values[index].ulPropTag, problem});
    }
    if (problems)
        *problems = problemArrayOf(found);
    return S_OK;
}

HRESULT deleteProperties(PropertyBag& bag, const SPropTagArray* tags, SPropProblemArray** problems,
                         const std::function<bool(ULONG)>& fixed)
{
    if (!tags)
        return E_INVALIDARG;
    std::vector<SPropProblem> found;
    for (ULONG index = 0; index < tags->cValues; ++index) {
        const ULONG id = PROP_ID(tags->aulPropTag[index]);
        if (fixed(id))
            found.push_back({index, tags->aulPropTag[index], MAPI_E_COMPUTED});
        else
            bag.remove(id);
    }
    if (problems)
        *problems = problemArrayOf(found);
    return S_OK;
}

HRESULT idsFromNames(mapistore::ProfileStore* store, ULONG count, MAPINAMEID** names, ULONG flags,
                     SPropTagArray** tags)
{
    if (!tags || !store || (count && !names))
        return E_INVALIDARG;
    if (!count)
        return MAPI_E_NO_SUPPORT;
    std::vector<ULONG> found;
    bool allFound = true;
    for (ULONG index = 0; index < count; ++index) {
        const MAPINAMEID* name = names[index];
        ULONG id = 0;
        if (name && name->lpguid) {
            const QString text = name->ulKind == MNID_STRING && name->Kind.lpwstrName
                                     ? QString::fromUtf16(name->Kind.lpwstrName)
                                     : QString();
            id = store->namedPropertyId(*name->lpguid, name->ulKind, name->Kind.lID, text,
                                        (flags & MAPI_CREATE) != 0);
        }
        allFound &= id != 0;
        found.push_back(id ? PROP_TAG(PT_UNSPECIFIED, id) : PROP_TAG(PT_ERROR, 0));
    }
    *tags = tagArrayOf(found);
    if (!*tags)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    return allFound ? S_OK : MAPI_W_ERRORS_RETURNED;
}

HRESULT openPropertyStream(platform::IComponent* owner, PropertyBag& bag, ULONG tag, ULONG flags,
                           platform::IComponent** object, const std::function<void()>& changed)
{
    const ULONG type = PROP_TYPE(tag);
    if (type != PT_BINARY && type != PT_UNICODE && type != PT_STRING8)
        return MAPI_E_NO_SUPPORT;
    const bool writable = (flags & (MAPI_CREATE | MAPI_MODIFY)) != 0;
    const Property* property = bag.find(PROP_ID(tag));
    const bool fits = property && mapistore::storedType(type) == property->type;
    if (!fits && !(flags & MAPI_CREATE))
        return MAPI_E_NOT_FOUND;
    const QByteArray bytes = fits ? streamBytesOf(*property, type) : QByteArray();
    const ULONG id = PROP_ID(tag);
    auto* stream = new CPropertyStream(owner, bytes, writable,
                                       [&bag, id, type, changed](const QByteArray& written) {
                                           bag.set(id, propertyOfStreamBytes(written, type));
                                           changed();
                                           return true;
                                       });
    *object = handOut<platform::IStream>(stream);
    return S_OK;
}

} // namespace mapistandin
