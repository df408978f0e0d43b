#include "contactelements.h"

#include "contacthelper.h"
#include "platform/utf16.h"

#include <algorithm>
#include <vector>

namespace windowspim {

using namespace syncmodel;
using namespace wincontacts;

QStringList ElementNames(IContactProperties* properties, const QString& collection,
                         const QStringList& labels, HRESULT* result)
{
    QStringList names;
    if (!properties) {
        if (result)
            *result = E_POINTER;
        return names;
    }
    std::vector<const char16_t*> labelTexts;
    for (const QString& label : labels)
        labelTexts.push_back(platform::utf16Of(label));
    IContactPropertyCollection* raw = nullptr;
    const HRESULT got = properties->GetPropertyCollection(
        &raw, 0, platform::utf16Of(collection), std::uint32_t(labelTexts.size()),
        labelTexts.empty() ? nullptr : labelTexts.data(), false);
    if (result)
        *result = got;
    if (failed(got) || !raw)
        return names;
    CContactHelper().GetPropertyNames(raw, names);
    raw->release();
    return names;
}

QStringList ElementsWithout(IContactProperties* properties, const QString& collection,
                            const QStringList& labels, const QStringList& others, HRESULT* result)
{
    QStringList elements = ElementNames(properties, collection, labels, result);
    for (const QString& label : others) {
        for (const QString& element : ElementNames(properties, collection, {label}))
            elements.removeAll(element);
    }
    return elements;
}

QString FirstElement(IContactProperties* properties, const QString& collection,
                     const QStringList& labels)
{
    const QStringList names = ElementNames(properties, collection, labels);
    return names.isEmpty() ? QString() : names.first();
}

QString ElementOf(const QString& name)
{
    return name.section(u'/', 0, 1);
}

QStringList EveryElement(IContactProperties* properties, const QString& collection, HRESULT* result)
{
    QStringList elements;
    for (const QString& value : ElementNames(properties, collection, {}, result)) {
        const QString element = ElementOf(value);
        if (!elements.contains(element))
            elements << element;
    }
    return elements;
}

QStringList GeneralElements(IContactProperties* properties, const QString& collection,
                            HRESULT* result)
{
    HRESULT listed = S_OK;
    const QStringList values = ElementNames(properties, collection, {}, &listed);
    if (result)
        *result = listed;
    const QStringList business = ElementNames(properties, collection, {kBusinessLabel});
    const QStringList personal = ElementNames(properties, collection, {kPersonalLabel});
    const QStringList preferred = ElementNames(properties, collection, {kPreferredLabel});
    QStringList general;
    for (const QString& value : values) {
        const QString element = ElementOf(value);
        if (!general.contains(element) && !business.contains(element)
            && !personal.contains(element))
            general << element;
    }
    std::stable_partition(general.begin(), general.end(),
                          [&](const QString& element) { return preferred.contains(element); });
    return general;
}

QString FirstNumberedElement(const QString& collection, const QString& element)
{
    return u"%1%2[1]"_qs.arg(collection, element);
}

IContactProperties* PropertiesOf(IContact* contact)
{
    return contact ? static_cast<IContactProperties*>(
               contact->queryInterface(IContactProperties::kInterfaceId))
                   : nullptr;
}

} // namespace windowspim
