#include "virtualphone/syncml/client/devinf.h"

#include "virtualphone/pellucar/versit/keptproperties.h"
#include "virtualphone/syncml/client/smalllimits.h"
#include "virtualphone/syncml/client/stores.h"

#include <algorithm>

namespace virtualphone::syncml {
namespace {

/// Two-way, slow, both one-ways, both refreshes and server-alerted.
constexpr int kSyncTypes[] = {1, 2, 3, 4, 5, 6, 7};

/// One property that the phone declares, with its limits when it has some.
struct Property
{
    QByteArray name;
    int maxSize = 0;           ///< In characters; 0 for none.
    int maxOccur = 0;          ///< 0 for none.
    QByteArrayList types;      ///< The values of its TYPE parameter.
    QByteArrayList valueKinds; ///< The values of its VALUE parameter; empty for any.
    QByteArrayList values;     ///< The values that it keeps; empty for any.
    QByteArrayList parameters; ///< The other parameters that it reads, of any value.
};

/// What a phone of few and short fields declares, which is what it keeps.
std::vector<Property> smallCapabilities(Kind kind, Version version, NoteForm notes)
{
    std::vector<Property> properties;
    for (const SmallLimit& limit : smallLimits(kind, version, notes)) {
        properties.push_back({.name = limit.name,
                              .maxSize = limit.maxSize,
                              .maxOccur = limit.maxOccur,
                              .types = limit.types});
    }
    return properties;
}

/// Every property that the phone keeps of the kind and declares, as its readers take them.
std::vector<Property> keptCapabilities(Kind kind)
{
    std::vector<Property> properties;
    for (const versit::KeptProperty& kept : versit::keptProperties(kind)) {
        if (!kept.declared)
            continue;
        properties.push_back({.name = kept.name,
                              .types = kept.types,
                              .valueKinds = kept.valueKinds,
                              .values = kept.values,
                              .parameters = kept.parameters});
    }
    return properties;
}

Element element(Page page, const QByteArray& name, const QByteArray& text = {})
{
    return onPage(page, name, text);
}

/// The type that the store's items travel in under these settings.
Element contentType(const QByteArray& name, const Store& store, const ClientSettings& settings)
{
    Element type = element(Page::DevInf, name);
    type.add("CTType", typeOf(store, settings.version, settings.notes));
    type.add("VerCT", typeVersionOf(store, settings.notes));
    return type;
}

/// The parameters that a property declares: TYPE and VALUE with their values, where it has
/// some, and the others that it reads, with none.
std::vector<std::pair<QByteArray, QByteArrayList>> parametersOf(const Property& property)
{
    std::vector<std::pair<QByteArray, QByteArrayList>> parameters;
    if (!property.types.isEmpty())
        parameters.emplace_back("TYPE", property.types);
    if (!property.valueKinds.isEmpty())
        parameters.emplace_back("VALUE", property.valueKinds);
    for (const QByteArray& name : property.parameters) {
        const bool listed = std::ranges::any_of(
            parameters, [&](const auto& parameter) { return parameter.first == name; });
        if (!listed)
            parameters.emplace_back(name, QByteArrayList());
    }
    return parameters;
}

/// A property of a 1.2 CTCap, with its limits.
Element propertyOf(const Property& property)
{
    Element element = onPage(Page::DevInf, "Property");
    element.add("PropName", property.name);
    if (property.maxOccur > 0)
        element.add("MaxOccur", QByteArray::number(property.maxOccur));
    if (property.maxSize > 0)
        element.add("MaxSize", QByteArray::number(property.maxSize));
    for (const QByteArray& value : property.values)
        element.add("ValEnum", value);
    for (const auto& [name, values] : parametersOf(property)) {
        Element& parameter = element.add("PropParam");
        parameter.add("ParamName", name);
        for (const QByteArray& value : values)
            parameter.add("ValEnum", value);
    }
    return element;
}

/// The properties of one content type, in the flat form of 1.1: each property's name followed
/// by the values that it keeps or, where it keeps any, by its size where it has one (1.1 gives a
/// property one or the other), then by its parameters, each with its values. The flat form has no
/// count of a property.
void addFlatProperties(Element& capability, const std::vector<Property>& properties)
{
    for (const Property& property : properties) {
        capability.add("PropName", property.name);
        for (const QByteArray& value : property.values)
            capability.add("ValEnum", value);
        if (property.values.isEmpty() && property.maxSize > 0) {
            capability.add("DataType", "chr");
            capability.add("Size", QByteArray::number(property.maxSize));
        }
        for (const auto& [name, values] : parametersOf(property)) {
            capability.add("ParamName", name);
            for (const QByteArray& value : values)
                capability.add("ValEnum", value);
        }
    }
}

std::vector<Property> declaredProperties(const Store& store, const ClientSettings& settings)
{
    if (settings.declaresSmallLimits) {
        std::vector<Property> small =
            smallCapabilities(store.kind, settings.version, settings.notes);
        if (!small.empty())
            return small;
    }
    // A note of plain text has no properties to name.
    if (store.kind == Kind::Note && settings.notes == NoteForm::PlainText)
        return {};
    return keptCapabilities(store.kind);
}

/// The CTCap of a 1.2 data store; nothing for a store whose items have no properties to name.
std::optional<Element> storeCapabilities(const Store& store, const ClientSettings& settings)
{
    const std::vector<Property> properties = declaredProperties(store, settings);
    if (properties.empty())
        return std::nullopt;
    Element capability = element(Page::DevInf, "CTCap");
    capability.add("CTType", typeOf(store, settings.version, settings.notes));
    capability.add("VerCT", typeVersionOf(store, settings.notes));
    for (const Property& property : properties)
        capability.add(propertyOf(property));
    return capability;
}

/// The one CTCap of 1.1 device information, with a group for each store's type; nothing when no
/// store has properties to name.
std::optional<Element> deviceCapabilities(const PhoneState& phone, const ClientSettings& settings)
{
    Element capability = element(Page::DevInf, "CTCap");
    bool hasTypes = false;
    for (const Store& store : stores()) {
        const std::vector<Property> properties = declaredProperties(store, settings);
        if (!phone.has(store.feature) || properties.empty())
            continue;
        capability.add("CTType", typeOf(store, settings.version, settings.notes));
        addFlatProperties(capability, properties);
        hasTypes = true;
    }
    return hasTypes ? std::optional(capability) : std::nullopt;
}

Element dataStore(const Store& store, const ClientSettings& settings)
{
    Element data = element(Page::DevInf, "DataStore");
    data.add("SourceRef", store.localUri.toByteArray());
    data.add("DisplayName", store.name.toByteArray());
    data.add("MaxGUIDSize", "32");
    data.add(contentType("Rx-Pref", store, settings));
    data.add(contentType("Tx-Pref", store, settings));
    if (settings.declaresCapabilities && settings.version == Version::V12) {
        if (std::optional<Element> capability = storeCapabilities(store, settings))
            data.add(std::move(*capability));
    }
    // From 1.2 on the e-mail folders are items of their own.
    if (store.kind == Kind::Email && settings.version == Version::V12)
        data.add("SupportHierarchicalSync");
    Element& syncCap = data.add("SyncCap");
    for (const int type : kSyncTypes)
        syncCap.add("SyncType", QByteArray::number(type));
    return data;
}

} // namespace

QByteArray deviceInfoUri(Version version)
{
    return version == Version::V12 ? "./devinf12" : "./devinf11";
}

QByteArray deviceInfoType(Encoding encoding)
{
    return encoding == Encoding::Wbxml ? "application/vnd.syncml-devinf+wbxml"
                                       : "application/vnd.syncml-devinf+xml";
}

Element deviceInfo(const PhoneState& phone, const ClientSettings& settings)
{
    Element info = element(Page::DevInf, "DevInf");
    info.add("VerDTD", versionText(settings.version));
    info.add("Man", QStringView(kManufacturer).toUtf8());
    info.add("Mod", phone.model->name.toUtf8());
    info.add("OEM", QStringView(kManufacturer).toUtf8());
    info.add("FwV", phone.model->generation.toUtf8());
    info.add("SwV", phone.model->generation.toUtf8());
    info.add("HwV", phone.model->generation.toUtf8());
    info.add("DevID", "IMEI:" + phone.serial.toLatin1());
    info.add("DevTyp", "phone");
    if (settings.takesUtc)
        info.add("UTC");
    info.add("SupportLargeObjs");
    info.add("SupportNumberOfChanges");
    for (const Store& store : stores()) {
        if (phone.has(store.feature))
            info.add(dataStore(store, settings));
    }
    if (settings.declaresCapabilities && settings.version == Version::V11) {
        if (std::optional<Element> capability = deviceCapabilities(phone, settings))
            info.add(std::move(*capability));
    }
    return info;
}

} // namespace virtualphone::syncml
