/*
 * Describes the server's data stores to the phone and translates between data type codes, content
 * types, store indexes and sync directions. Nearly everything is driven by constant tables that
 * are searched from the top, and an unlisted value falls back to 0, null, an empty text or a
 * default row. The codes are bit values, but most lookups compare them whole, so the two calendar
 * combinations have entries of their own. AddDataStoreDescription ties several tables together,
 * building one store from a code's row plus the extra lists that e-mail and bookmarks need. No
 * function keeps state between calls.
 */
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncml/objects/cmdobject.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/propertyobject.h"
#include "syncmodel/devinf/propparamobject.h"
#include "syncmodel/devinf/rxtxobject.h"
#include "syncmodel/xml/streamhandler.h"

#include <QDateTime>

#include <iterator>

namespace duzezudaruzi {

namespace {

// One format as the server announces it. The content type and version are either both set or both
// null, so testing the content type is enough before reading either.
struct DataTypeRow
{
    std::uint16_t code;
    const char16_t* displayName;
    const char16_t* contentType;
    const char16_t* version;
};

constexpr DataTypeRow kDataTypes[] = {
    {_AGENDA_DT_, u"Agenda", u"text/x-vcalendar", u"1.0"},
    {_CONTACT_DT_, u"Contacts", u"text/x-vcard", u"2.1"},
    {_RFC822_EMAIL_DT_, u"RFC822 - Email", u"message/x-rfc822", u"1.0"},
    {_PLAIN_JOTTER_DT_, u"Plain Note", u"text/plain", u"1.0"},
    {_TODO_DT_, u"Todo", u"text/x-vcalendar", u"1.0"},
    {kAgendaAndTodo, u"Agenda & Todo", u"text/x-vcalendar", u"1.0"},
    {_BKM_DT_, u"Bookmark", u"text/x-vbookmark", u"1.0"},
    {_VNOTE_JOTTER_DT_, u"VNote Note", u"text/vNote", u"1.1"},
    {_VMEMO_DT_, u"VMemo Email", nullptr, nullptr},
    {_ICAL_AGENDA_DT_, u"iCal Agenda", u"text/calendar", u"2.0"},
    {_ICAL_TODO_DT_, u"iCal Todo", u"text/calendar", u"2.0"},
    {kICalAgendaAndTodo, u"iCal Agenda & Todo", u"text/calendar", u"2.0"},
    {_OMA_EMAIL_DT_, u"OMA Email", u"application/vnd.omads-email+xml", u"1.2"},
    {_ALT_RFC822_EMAIL_DT_, u"Alt RFC822 - Email", u"message/rfc822", u"1.0"},
};

// Returns a pointer into the constant table, so it stays valid and must not be freed; null means
// that the code has no row.
const DataTypeRow* findDataType(std::uint16_t code)
{
    for (const DataTypeRow& row : kDataTypes) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

/// The phone's content types in the order they are tried. A store that prefers iCalendar or
/// vCard 3.0 is given vCalendar 1.0 or vCard 2.1, as any calendar or contacts store.
struct ContentTypeRow
{
    const char16_t* contentType;
    std::uint16_t code;
};

// Not the reverse of kDataTypes: "text/calendar" gives 0x11, and the row of 0x11 there names
// "text/x-vcalendar". Since no content type is listed twice, the order does not change a result.
constexpr ContentTypeRow kContentTypes[] = {
    {u"text/x-vcalendar", kAgendaAndTodo},
    {u"text/calendar", kAgendaAndTodo},
    {u"text/x-vcard", _CONTACT_DT_},
    {u"text/vcard", _CONTACT_DT_},
    {u"text/plain", _PLAIN_JOTTER_DT_},
    {u"text/vNote", _VNOTE_JOTTER_DT_},
    {u"message/x-rfc822", _RFC822_EMAIL_DT_},
    {u"message/rfc822", _ALT_RFC822_EMAIL_DT_},
    {u"application/vnd.omads-email+xml", _OMA_EMAIL_DT_},
    {u"text/x-vbookmark", _BKM_DT_},
};

constexpr char16_t kFolderContentType[] = u"application/vnd.omads-folder+xml";
constexpr char16_t kFolderVersion[] = u"1.2";

// False for the two RFC822 mail formats and for bookmarks. Any other code gives true, unknown ones
// included, so a new format counts as field level unless it is added here.
bool isFieldLevel(std::uint16_t code)
{
    return code != _RFC822_EMAIL_DT_ && code != _BKM_DT_ && code != _ALT_RFC822_EMAIL_DT_;
}

struct PropertyRow
{
    const char16_t* name;
    const char16_t* dataType;
    const char16_t* displayName;
};

// A null column leaves its element unset, as with "truncated", which is announced without a data
// type.
std::unique_ptr<syncmodel::CPropertyObject> makeProperty(const PropertyRow& row)
{
    auto property = std::make_unique<syncmodel::CPropertyObject>();
    property->SetPropName(QString::fromUtf16(row.name));
    if (row.dataType)
        property->SetDataType(QString::fromUtf16(row.dataType));
    if (row.displayName)
        property->SetDisplayName(QString::fromUtf16(row.displayName));
    return property;
}

// All parameters get the data type "bin". An empty value list is allowed and announces the
// parameter without naming any values, as for "attachtype".
std::unique_ptr<syncmodel::CPropParamObject> makeParameter(const QString& name,
                                                           const QStringList& values)
{
    auto parameter = std::make_unique<syncmodel::CPropParamObject>();
    parameter->SetParamName(name);
    parameter->SetDataType(u"bin"_qs);
    parameter->ValEnum() = values;
    return parameter;
}

// Fills in the properties of an OMA e-mail item. The list must be created before it is
// dereferenced, and the same holds for the parameters of "emailitem".
void addEmailProperties(syncmodel::CCTCap12Object& capabilities)
{
    capabilities.CreateProperties();
    syncmodel::CXMLObjectArray& properties = *capabilities.GetProperties();
    properties.Add(makeProperty({u"read", u"bool", u"Read"}));
    properties.Add(makeProperty({u"truncated", nullptr, u"Truncated"}));
    properties.Add(makeProperty({u"modified", u"datetime", u"Modified"}));
    auto item = makeProperty({u"emailitem", u"bin", u"Email item"});
    item->CreatePropParams();
    item->GetPropParams()->Add(makeParameter(u"texttype"_qs, {u"text/plain"_qs}));
    item->GetPropParams()->Add(makeParameter(u"attachtype"_qs, {}));
    item->GetPropParams()->Add(makeParameter(u"enc"_qs, {u"base64"_qs, u"quoted-printable"_qs}));
    properties.Add(std::move(item));
}

// Describes the folders that go with OMA e-mail, as a capability separate from that of the mail
// items. "other" is the one role value that is announced.
std::unique_ptr<syncmodel::CCTCap12Object> makeFolderCapabilities()
{
    auto capabilities = std::make_unique<syncmodel::CCTCap12Object>();
    capabilities->SetCTType(QString::fromUtf16(kFolderContentType));
    capabilities->SetVerCT(QString::fromUtf16(kFolderVersion));
    capabilities->CreateProperties();
    syncmodel::CXMLObjectArray& properties = *capabilities->GetProperties();
    properties.Add(makeProperty({u"name", u"text", u"Name"}));
    properties.Add(makeProperty({u"created", u"datetime", u"Created"}));
    auto role = makeProperty({u"role", u"text", u"Role"});
    role->AddValEnum(u"other"_qs);
    properties.Add(std::move(role));
    return capabilities;
}

// Announces the folder type for both receiving and sending, next to the preferred type of the
// store. Each list is created before its entry is added.
void addFolderRxTx(syncmodel::CDataStoreObject& store)
{
    for (auto list : {syncmodel::CDataStoreObject::kRx, syncmodel::CDataStoreObject::kTx}) {
        store.CreateList(list);
        auto entry = std::make_unique<syncmodel::CRXTXObject>(
            list == syncmodel::CDataStoreObject::kRx ? u"Rx"_qs : u"Tx"_qs);
        entry->SetCTType(QString::fromUtf16(kFolderContentType));
        entry->SetVerCT(QString::fromUtf16(kFolderVersion));
        store.GetList(list)->Add(std::move(entry));
    }
}

/// The synchronizer's direction setting and the server-alerted sync type that it asks for.
struct AlertRow
{
    std::int16_t direction;
    // Bit n-1 stands for sync type n, as in the phone's permitted types: one way from the client
    // is type 3, so 1 << 2 = 0x4.
    std::uint16_t requiredBit;
    std::uint16_t alertCode;
    // The alert code less 200, in the upper four bits: 206 gives 6 << 4 = 0x60, and 210 gives 10
    // << 4 = 0xA0.
    std::uint8_t sanType;
    const char* logText;
};

// Directions 0, 1 and 2 all lead to a two-way sync. Every direction occurs once, so at most one
// row can match.
constexpr AlertRow kAlertRows[] = {
    {0, 0x1, 206, 0x60, "Sync Mode - Server Alerted Two Way Sync\r\n"},
    {1, 0x1, 206, 0x60, "Sync Mode - Server Alerted Two Way Sync\r\n"},
    {2, 0x1, 206, 0x60, "Sync Mode - Server Alerted Two Way Sync\r\n"},
    {17, 0x4, 207, 0x70, "Sync Mode - Server Alerted One Way Sync from Client to Server\r\n"},
    {18, 0x10, 209, 0x90, "Sync Mode - Server Alerted One Way Sync from Server to Client\r\n"},
    {273, 0x8, 208, 0x80,
     "Sync Mode - Server Alerted One Way Refresh Sync from Client to Server\r\n"},
    {274, 0x20, 210, 0xA0,
     "Sync Mode - Server Alerted One Way Refresh Sync from Server to Client\r\n"},
};

// Used for any direction without a row. It asks for the same two-way sync as the first rows and
// differs in its log text.
constexpr AlertRow kDefaultAlert = {-1, 0x1, 206, 0x60,
                                    "Sync Mode - Server Alerted Two Way Sync (default)\r\n"};

} // namespace

std::uint16_t DataTypeMaskOfIndex(int dataTypeIndex)
{
    // Several indexes may share a mask: 0, 1 and 2 all give 0x101. The bounds check below follows
    // the array's size, so it needs no change when an entry is added.
    static constexpr std::uint16_t kMasks[] = {0x101, 0x101, 0x101, 0x210, 0x2, 0x20, 0xC04, 0x48};
    if (dataTypeIndex < 0 || dataTypeIndex >= int(std::size(kMasks)))
        return 0;
    return kMasks[dataTypeIndex];
}

StoreIndex StoreIndexOfDataType(std::uint16_t dataType)
{
    if (dataType == _CONTACT_DT_)
        return kContactsStore;
    // Tests bits where the other branches compare the whole code, so the combinations match as
    // well: 0x11 & 0x311 is not 0. A contacts code combined with a calendar bit would also end up
    // here.
    if (dataType & (_AGENDA_DT_ | _TODO_DT_ | _ICAL_AGENDA_DT_ | _ICAL_TODO_DT_))
        return kCalendarStore;
    if (dataType == _PLAIN_JOTTER_DT_ || dataType == _VNOTE_JOTTER_DT_)
        return kNotesStore;
    if (dataType == _RFC822_EMAIL_DT_ || dataType == _OMA_EMAIL_DT_
        || dataType == _ALT_RFC822_EMAIL_DT_)
        return kEmailStore;
    if (dataType == _BKM_DT_)
        return kBookmarksStore;
    return kNoStore;
}

std::uint16_t ContentTypeToDataType(const QString& contentType)
{
    for (const ContentTypeRow& row : kContentTypes) {
        if (contentType.compare(QString::fromUtf16(row.contentType), Qt::CaseInsensitive) == 0)
            return row.code;
    }
    return 0;
}

void AddDataStoreDescription(syncmodel::CXMLObjectArray* dataStores, std::int16_t dataType,
                             const QString& serverURI, std::uint16_t protocolVersion)
{
    if (!dataStores || dataType == 0)
        return;
    const auto code = std::uint16_t(dataType);
    auto store = std::make_unique<syncmodel::CDataStoreObject>();
    store->SetSourceRef(serverURI);

    const DataTypeRow* row = findDataType(code);
    // False for a code without a row and for _VMEMO_DT_, whose row has no content type. Such a
    // store is still added, with its address and sync types but no preferred formats.
    const bool hasContentType = row && row->contentType;
    if (hasContentType) {
        const QString type = QString::fromUtf16(row->contentType);
        const QString version = QString::fromUtf16(row->version);
        store->SetRxPrefCTType(type);
        store->SetRxPrefVerCT(version);
        store->SetTxPrefCTType(type);
        store->SetTxPrefVerCT(version);
    }
    if (code == _BKM_DT_ || code == _OMA_EMAIL_DT_)
        addFolderRxTx(*store);
    if (code == _OMA_EMAIL_DT_)
        store->SetSupportHierarchicalSync(true);

    // row may be null, and hasContentType is what guards its use here. With any other protocol
    // version the store goes out without a capability list.
    if (protocolVersion == 4 && hasContentType) {
        store->CreateList(syncmodel::CDataStoreObject::kCTCap);
        auto capabilities = std::make_unique<syncmodel::CCTCap12Object>();
        capabilities->SetCTType(QString::fromUtf16(row->contentType));
        capabilities->SetVerCT(QString::fromUtf16(row->version));
        capabilities->SetFieldLevel(isFieldLevel(code));
        // Only OMA e-mail lists its properties, and only it gets a second capability for its
        // folders; other formats stop at type, version and field level.
        if (code == _OMA_EMAIL_DT_)
            addEmailProperties(*capabilities);
        store->GetCTCapList()->Add(std::move(capabilities));
        if (code == _OMA_EMAIL_DT_)
            store->GetCTCapList()->Add(makeFolderCapabilities());
    }

    // SyncML numbers for two-way, slow sync, refresh from the server, and server alerted.
    for (int syncType : {1, 2, 6, 7})
        store->AddSyncType(QString::number(syncType));
    // Added last, when the store is complete, because the move hands it over to the array.
    dataStores->Add(std::move(store));
}

// Both required outputs are written on every path, so a caller can use them even after false.
// logText may be null, and it stays untouched when the method falls back to two-way.
bool GetServerAlertedSyncType(std::int16_t direction, std::int16_t permittedSyncTypes,
                              std::uint16_t* alertCode, std::uint8_t* sanSyncType,
                              syncmodel::CByteStream* logText)
{
    const auto permitted = std::uint16_t(permittedSyncTypes);
    const AlertRow* row = &kDefaultAlert;
    for (const AlertRow& candidate : kAlertRows) {
        if (candidate.direction == direction)
            row = &candidate;
    }
    // A mask of 0 permits everything. Direction 274 with the mask 0x21 passes, as 0x21 & 0x20 is
    // not 0, and yields 210 and 0xA0.
    const bool allowed = permitted == 0 || (permitted & row->requiredBit) != 0;
    // The phone does not permit the wanted type, so two-way is offered in its place: direction 273
    // with the mask 0x1 lacks bit 0x8 and gives 206, 0x60 and false. The default row skips this
    // branch, as it already holds those values.
    if (!allowed && row != &kDefaultAlert) {
        *alertCode = 206;
        *sanSyncType = 0x60;
        return false;
    }
    *alertCode = row->alertCode;
    *sanSyncType = row->sanType;
    if (logText)
        *logText = syncmodel::CByteStream(QByteArray(row->logText));
    return allowed;
}

QString GetAnchorTimeStamp()
{
    return QDateTime::currentDateTime().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

// Both sides are brought to the same form first, so "./Contacts" and "contacts" count as equal.
bool IsSameURI(const QString& a, const QString& b)
{
    return syncml::RelativeURI(a).compare(syncml::RelativeURI(b), Qt::CaseInsensitive) == 0;
}

QString DataTypeText(std::uint16_t dataType)
{
    // The code is first reduced to a small index. Indexes 0 to 3 share one text, and an index
    // outside 0 to 7 gives an empty string.
    switch (syncmodel::MapTypeCode(std::int16_t(dataType))) {
    case 0:
    case 1:
    case 2:
    case 3:
        return module().string(20649);
    case 4:
        return module().string(20646);
    case 5:
        return module().string(20755);
    case 6:
        return module().string(20601);
    case 7:
        return module().string(20602);
    default:
        return {};
    }
}

} // namespace duzezudaruzi
