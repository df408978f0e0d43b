#include "virtualphone/syncml/client/devinf.h"

#include "virtualphone/syncml/client/stores.h"

#include <span>

namespace virtualphone::syncml {
namespace {

/// Two-way, slow, both one-ways, both refreshes and server-alerted.
constexpr int kSyncTypes[] = {1, 2, 3, 4, 5, 6, 7};

/// One property that the phone declares, with its limits when it has some.
struct Property
{
    Property(const char* propertyName, int size = 0, int occurrences = 0,
             std::initializer_list<const char*> typeValues = {})
        : name(propertyName)
        , maxSize(size)
        , maxOccur(occurrences)
        , types(typeValues)
    {}

    const char* name;
    int maxSize;                              ///< In characters; 0 for none.
    int maxOccur;                             ///< 0 for none.
    std::initializer_list<const char*> types; ///< The values of its TYPE parameter.
};

/// The kinds of number that the phone keeps.
constexpr std::initializer_list<const char*> kNumberTypes = {"CELL", "HOME", "WORK", "FAX",
                                                             "VOICE"};

/// The properties that the phone keeps of each kind, when it declares them.
struct Capability
{
    Kind kind;
    std::initializer_list<Property> properties;
};

const Capability kCapabilities[] = {
    {Kind::Contact,
     {"BEGIN",
      "END",
      "VERSION",
      "N",
      "FN",
      "ORG",
      "TITLE",
      {"TEL", 0, 0, kNumberTypes},
      "EMAIL",
      "ADR",
      "URL",
      "NOTE",
      "BDAY",
      "PHOTO",
      "NICKNAME"}},
    {Kind::CalendarEntry,
     {"BEGIN", "END", "VERSION", "SUMMARY", "LOCATION", "DESCRIPTION", "DTSTART", "DTEND", "DUE",
      "AALARM", "DALARM", "RRULE", "EXDATE", "PRIORITY", "STATUS", "CATEGORIES"}},
};

/// What a phone of few and short contact fields declares: one name, two numbers, a short note.
const Capability kSmallCapabilities[] = {
    {Kind::Contact,
     {{"BEGIN"}, {"END"}, {"VERSION"}, {"N", 24, 1}, {"TEL", 0, 2, kNumberTypes}, {"NOTE", 10, 1}}},
};

Element element(Page page, const QByteArray& name, const QByteArray& text = {})
{
    return onPage(page, name, text);
}

/// The type that the store's items travel in under this version.
Element contentType(const QByteArray& name, const Store& store, Version version)
{
    Element type = element(Page::DevInf, name);
    type.add("CTType", typeOf(store, version));
    type.add("VerCT", store.typeVersion.toByteArray());
    return type;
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
    if (property.types.size() > 0) {
        Element& parameter = element.add("PropParam");
        parameter.add("ParamName", "TYPE");
        for (const char* type : property.types)
            parameter.add("ValEnum", type);
    }
    return element;
}

Element capabilities(const Store& store, const ClientSettings& settings)
{
    const Version version = settings.version;
    Element capability = element(Page::DevInf, "CTCap");
    capability.add("CTType", store.type.toByteArray());
    if (version == Version::V12)
        capability.add("VerCT", store.typeVersion.toByteArray());
    const bool small = settings.declaresSmallLimits && version == Version::V12;
    const std::span<const Capability> table =
        small ? std::span<const Capability>(kSmallCapabilities) : kCapabilities;
    for (const Capability& row : table) {
        if (row.kind != store.kind)
            continue;
        for (const Property& property : row.properties) {
            if (version == Version::V12)
                capability.add(propertyOf(property));
            else
                capability.add("PropName", property.name);
        }
    }
    return capability;
}

Element dataStore(const Store& store, const ClientSettings& settings)
{
    Element data = element(Page::DevInf, "DataStore");
    data.add("SourceRef", store.localUri.toByteArray());
    data.add("DisplayName", store.name.toByteArray());
    data.add("MaxGUIDSize", "32");
    data.add(contentType("Rx-Pref", store, settings.version));
    data.add(contentType("Tx-Pref", store, settings.version));
    if (settings.declaresCapabilities && settings.version == Version::V12)
        data.add(capabilities(store, settings));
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
        for (const Store& store : stores()) {
            if (phone.has(store.feature))
                info.add(capabilities(store, settings));
        }
    }
    return info;
}

} // namespace virtualphone::syncml
