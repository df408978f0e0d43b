#include "virtualphone/syncml/client/devinf.h"

#include "virtualphone/syncml/client/stores.h"

namespace virtualphone::syncml {
namespace {

/// Two-way, slow, both one-ways, both refreshes and server-alerted.
constexpr int kSyncTypes[] = {1, 2, 3, 4, 5, 6, 7};

/// The properties that the phone keeps of each kind, when it declares them.
struct Capability
{
    Kind kind;
    std::initializer_list<const char*> properties;
};

const Capability kCapabilities[] = {
    {Kind::Contact,
     {"BEGIN", "END", "VERSION", "N", "FN", "ORG", "TITLE", "TEL", "EMAIL", "ADR", "URL", "NOTE",
      "BDAY", "PHOTO", "NICKNAME"}},
    {Kind::CalendarEntry,
     {"BEGIN", "END", "VERSION", "SUMMARY", "LOCATION", "DESCRIPTION", "DTSTART", "DTEND", "DUE",
      "AALARM", "DALARM", "RRULE", "EXDATE", "PRIORITY", "STATUS", "CATEGORIES"}},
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

Element capabilities(const Store& store, Version version)
{
    Element capability = element(Page::DevInf, "CTCap");
    capability.add("CTType", store.type.toByteArray());
    if (version == Version::V12)
        capability.add("VerCT", store.typeVersion.toByteArray());
    for (const Capability& row : kCapabilities) {
        if (row.kind != store.kind)
            continue;
        for (const char* name : row.properties) {
            if (version == Version::V12)
                capability.add("Property").add("PropName", name);
            else
                capability.add("PropName", name);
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
        data.add(capabilities(store, settings.version));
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
                info.add(capabilities(store, settings.version));
        }
    }
    return info;
}

} // namespace virtualphone::syncml
