#include "syncmodel/setup/syncmlsetup.h"

#include "syncmodel/setup/blocksetup.h"
#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/setupstream.h"

#include "platform/storage/stream.h"
#include "platform/utf16.h"

#include <cstring>

namespace syncmodel {

namespace {

template<std::size_t units>
QString text(const char16_t (&field)[units])
{
    return platform::fromUtf16Field(field);
}

bool validStore(int store)
{
    return store >= 0 && store < kSyncMLStores;
}

constexpr const char* kDataTypeBits[] = {"Agenda [vCal]",  "Contacts",      "RFC822 Email",
                                         "Plain Jotter",   "Todo [vCal]",   "Bookmark",
                                         "Jotter [vNote]", "Email [vMemo]", "Agenda [iCal]",
                                         "Todo [iCal]",    "OMA Email",     "Alt RFC822 Email"};

constexpr const char* kSyncModeBits[] = {"Two-Way Sync",
                                         "Two-Way Slow Sync",
                                         "One-Way Sync from Client",
                                         "One-Way Refresh from Client",
                                         "One-Way Sync from Server",
                                         "One-Way Refresh from Server",
                                         "Server Initiated"};

constexpr const char* kVCalendarBits[] = {
    "ATTACH",      "ATTENDEE",  "AALARM",   "CATEGORIES", "CLASS",  "DCREATED",   "COMPLETED",
    "DESCRIPTION", "DALARM",    "DUE",      "DTEND",      "EXDATE", "XRULE",      "LAST-MODIFIED",
    "LOCATION",    "MALARM",    "RNUM",     "PRIORITY",   "PALARM", "RELATED-TO", "RDATE",
    "RRULE",       "RESOURCES", "SEQUENCE", "DTSTART",    "STATUS", "SUMMARY",    "TRANSP",
    "URL",         "UID",       "TZ",       "DAYLIGHT"};

constexpr const char* kVCardBits[] = {"FN",    "N",     "PHOTO",  "BDAY",    "ADR",  "LABEL",
                                      "TEL",   "EMAIL", "MAILER", "TZ",      "GEO",  "TITLE",
                                      "ROLE",  "LOGO",  "AGENT",  "ORG",     "NOTE", "REV",
                                      "SOUND", "URL",   "UID",    "VERSION", "KEY"};

/// Indexed by bit: the TEL parameters count from the top bit down.
constexpr const char* kTelParameterBits[32] = {
    "",      "",    "",      "",     "",    "",    "",      "",      "",      "",     "",
    "",      "",    "",      "",     "",    "",    "",      "X-MMS", "VIDEO", "ISDN", "CAR",
    "MODEM", "BBS", "PAGER", "CELL", "MSG", "FAX", "VOICE", "PREF",  "WORK",  "HOME"};

QString joined(std::uint32_t value, const char* const* names, int count)
{
    return BitNamesText(value, names, count, u" | "_qs);
}

QString allOrSpecific(std::uint32_t mask, const char* allText, const char* specificFormat,
                      const char* const* names, int count)
{
    if (mask == 0)
        return QString::fromLatin1(allText);
    return QString::fromLatin1(specificFormat).arg(joined(mask, names, count));
}

QString secret(const char16_t* field)
{
    return field[0] != 0 ? u"********"_qs : QString();
}

QString encodingNote(std::int16_t type)
{
    switch (type) {
    case 1:
        return u"Base64 Encoding"_qs;
    case 2:
        return u"MD5 Encoding"_qs;
    default:
        return u"Unknown Encoding"_qs;
    }
}

QString supportedNote(std::uint16_t bits)
{
    return u"Database supported (%1)"_qs.arg(
        joined(bits, kDataTypeBits, int(std::size(kDataTypeBits))));
}

QString featureNote(std::int16_t flag, const char* yes, const char* no)
{
    return QString::fromLatin1(flag != 0 ? yes : no);
}

} // namespace

bool CSyncMLServerStores::SetServerDataStore(int store, const QString& name, std::uint16_t dataType)
{
    if (!validStore(store))
        return false;
    ServerDataStoreEntry& entry = m_owner->m_block->serverDataStore[store];
    if (!m_owner->storeText(entry.serverDatabase, name))
        return false;
    if (entry.dataType != dataType) {
        entry.dataType = dataType;
        m_owner->SetModified();
    }
    return true;
}

std::uint32_t CSyncMLSetupAccessor::get(Mask field) const
{
    return (*m_owner->m_block).*field;
}

void CSyncMLSetupAccessor::set(Mask field, std::uint32_t value)
{
    std::uint32_t& stored = (*m_owner->m_block).*field;
    if (stored == value)
        return;
    stored = value;
    m_owner->SetModified();
}

void CSyncMLSetupAccessor::add(Mask field, std::uint32_t bits)
{
    set(field, get(field) | bits);
}

void CSyncMLSetupAccessor::setFlag(std::int16_t SyncMLSetupBlock::*field, std::int16_t value)
{
    std::int16_t& stored = (*m_owner->m_block).*field;
    if (stored == value)
        return;
    stored = value;
    m_owner->SetModified();
}

std::int16_t CSyncMLSetupAccessor::GetSupportLargeObject() const
{
    return m_owner->m_block->supportLargeObject;
}

std::int16_t CSyncMLSetupAccessor::GetSupportNumChanges() const
{
    return m_owner->m_block->supportNumChanges;
}

std::int16_t CSyncMLSetupAccessor::GetSupportUTC() const
{
    return m_owner->m_block->supportUTC;
}

void CSyncMLSetupAccessor::SetSupportLargeObject(std::int16_t value)
{
    setFlag(&SyncMLSetupBlock::supportLargeObject, value);
}

void CSyncMLSetupAccessor::SetSupportNumChanges(std::int16_t value)
{
    setFlag(&SyncMLSetupBlock::supportNumChanges, value);
}

void CSyncMLSetupAccessor::SetSupportUTC(std::int16_t value)
{
    setFlag(&SyncMLSetupBlock::supportUTC, value);
}

namespace {

std::int32_t* maxSizeField(SyncMLSetupBlock& block, int store)
{
    std::int32_t* const fields[] = {&block.maxContactsSize, &block.maxAgendaSize,
                                    &block.maxJotterSize, &block.maxEmailSize};
    return fields[store];
}

} // namespace

std::int32_t CSyncMLSetupAccessor::GetMaxDataTypeSize(int store) const
{
    return *maxSizeField(*m_owner->m_block, store);
}

void CSyncMLSetupAccessor::SetMaxDataTypeSize(int store, std::int32_t value)
{
    std::int32_t& stored = *maxSizeField(*m_owner->m_block, store);
    if (stored == value)
        return;
    stored = value;
    m_owner->SetModified();
}

ServerDataStoreEntry* CSyncMLSetupAccessor::GetServerDatabase(int store)
{
    return &m_owner->m_block->serverDataStore[store];
}

ClientDataStoreEntry* CSyncMLSetupAccessor::GetClientDatabase(int store)
{
    return &m_owner->m_block->clientDataStore[store];
}

QString CSyncMLSetupAccessor::GetNextNonce() const
{
    return m_owner->GetNextNonce();
}

bool CSyncMLSetupAccessor::SetNextNonce(const QString& nonce)
{
    return m_owner->SetNextNonce(nonce);
}

CSyncMLSetup::CSyncMLSetup(CBaseSetup* parent)
    : CBaseSetup(u"SYNCMLSETUP"_qs, parent)
    , m_serverStores(this)
    , m_accessor(this)
    , m_block(std::make_unique<SyncMLSetupBlock>())
{
    Reset();
}

CSyncMLSetup::~CSyncMLSetup() = default;

int CSyncMLSetup::Reset()
{
    std::memset(m_block.get(), 0, sizeof(SyncMLSetupBlock));
    return 0;
}

HRESULT CSyncMLSetup::Load(platform::IComponent* source)
{
    return LoadBlock(m_block.get(), int(sizeof(SyncMLSetupBlock)), source);
}

HRESULT CSyncMLSetup::Save(platform::IComponent* target)
{
    return SaveBlock(m_block.get(), int(sizeof(SyncMLSetupBlock)), target);
}

SyncMLSetupBlock& CSyncMLSetup::editBlock()
{
    SetModified();
    return *m_block;
}

template<std::size_t units>
bool CSyncMLSetup::storeText(char16_t (&field)[units], const QString& value)
{
    bool changed = false;
    if (!StoreFieldText(field, int(units), value, changed))
        return false;
    if (changed)
        SetModified();
    return true;
}

QString CSyncMLSetup::GetClientDeviceID() const
{
    return text(m_block->clientDeviceID);
}

bool CSyncMLSetup::SetClientDeviceID(const QString& id)
{
    return storeText(m_block->clientDeviceID, id);
}

QString CSyncMLSetup::GetServerLocURI() const
{
    return text(m_block->serverLocURI);
}

bool CSyncMLSetup::SetServerLocURI(const QString& uri)
{
    return storeText(m_block->serverLocURI, uri);
}

QString CSyncMLSetup::GetAuthUserName() const
{
    return text(m_block->authUserName);
}

bool CSyncMLSetup::SetAuthUserName(const QString& name)
{
    return storeText(m_block->authUserName, name);
}

QString CSyncMLSetup::GetAuthPassword() const
{
    return text(m_block->authPassword);
}

bool CSyncMLSetup::SetAuthPassword(const QString& password)
{
    return storeText(m_block->authPassword, password);
}

QString CSyncMLSetup::GetNextNonce() const
{
    return text(m_block->nextNonce);
}

bool CSyncMLSetup::SetNextNonce(const QString& nonce)
{
    return storeText(m_block->nextNonce, nonce);
}

bool CSyncMLSetup::SetEncodedCred(const QString& credentials)
{
    return storeText(m_block->encodedCred, credentials);
}

std::uint16_t CSyncMLSetup::GetSupportedSyncModes() const
{
    return m_block->supportedSyncModes;
}

void CSyncMLSetup::SetSupportedSyncModes(std::uint16_t modes)
{
    if (m_block->supportedSyncModes != modes) {
        m_block->supportedSyncModes = modes;
        SetModified();
    }
}

void CSyncMLSetup::AddSupportedSyncModes(std::uint16_t modes)
{
    SetSupportedSyncModes(m_block->supportedSyncModes | modes);
}

void CSyncMLSetup::SetClientDataStoreSyncModes(int store, std::uint16_t modes)
{
    if (!validStore(store) || m_block->clientDataStoreSupportedSyncModes[store] == modes)
        return;
    m_block->clientDataStoreSupportedSyncModes[store] = modes;
    SetModified();
}

void CSyncMLSetup::AddClientDataStoreSyncModes(int store, std::uint16_t modes)
{
    if (validStore(store))
        SetClientDataStoreSyncModes(store,
                                    m_block->clientDataStoreSupportedSyncModes[store] | modes);
}

std::uint16_t CSyncMLSetup::GetClientSupportedSyncModes(int store) const
{
    return validStore(store) ? m_block->clientDataStoreSupportedSyncModes[store] : 0;
}

QString CSyncMLSetup::GetServerDatabase(int store) const
{
    return validStore(store) ? text(m_block->serverDataStore[store].serverDatabase) : QString();
}

std::uint16_t CSyncMLSetup::GetServerDataType(int store) const
{
    return validStore(store) ? m_block->serverDataStore[store].dataType : 0;
}

std::uint32_t CSyncMLSetup::GetVCardProperties() const
{
    return m_block->vCardProperties;
}

std::uint32_t CSyncMLSetup::GetVCardTelParameters() const
{
    return m_block->vCardTelParameters;
}

std::uint32_t CSyncMLSetup::GetVCalendarProperties() const
{
    return m_block->vCalendarProperties;
}

std::int16_t CSyncMLSetup::GetSupportUTC() const
{
    return m_block->supportUTC;
}

HRESULT CSyncMLSetup::WriteBlock(platform::IStream* stream)
{
    if (!stream)
        return E_POINTER;
    seekTo(stream, 0);
    return writeAll(stream, m_block.get(), sizeof(SyncMLSetupBlock));
}

HRESULT CSyncMLSetup::ReadBlock(platform::IStream* stream)
{
    if (!stream)
        return E_POINTER;
    Reset();
    seekTo(stream, 0);
    std::uint32_t done = 0;
    return stream->read(m_block.get(), sizeof(SyncMLSetupBlock), &done);
}

int CSyncMLSetup::Dump(QString* out, bool)
{
    if (!out)
        return 1;
    const SyncMLSetupBlock& b = *m_block;
    QString d = u"\nSyncML Section\n"_qs;
    d += DumpLineText(u"ClientDeviceID"_qs, text(b.clientDeviceID));
    d += DumpLineText(u"ServerLocURI"_qs, text(b.serverLocURI));
    d += DumpLineText(u"AuthUserName"_qs, text(b.authUserName));
    d += DumpLineText(u"AuthPassword"_qs, secret(b.authPassword));
    d += DumpLineText(u"NextNonce"_qs, text(b.nextNonce));
    d += DumpLineText(u"EncodedCred"_qs, secret(b.encodedCred));
    d += DumpLineHex4(u"EncodingType"_qs, std::uint32_t(std::int32_t(b.encodingType)),
                      encodingNote(b.encodingType))
         + u'\n';
    d += DumpLineHex8(u"NextGUID"_qs, b.nextGUID);
    d += DumpLineHex8(u"MaxGUIDSize"_qs, b.maxGUIDSize) + u'\n';
    d += DumpLineHex4(u"SupportLargeObject"_qs, std::uint32_t(std::int32_t(b.supportLargeObject)),
                      featureNote(b.supportLargeObject, "SyncML Client Supports Large Objects",
                                  "SyncML Client does NOT Support Large Objects"));
    d +=
        DumpLineHex4(u"SupportNumChanges"_qs, std::uint32_t(std::int32_t(b.supportNumChanges)),
                     featureNote(b.supportNumChanges, "SyncML Client Supports Progress Information",
                                 "SyncML Client does NOT Support Progress Information"));
    d +=
        DumpLineHex4(u"SupportUTC"_qs, std::uint32_t(std::int32_t(b.supportUTC)),
                     featureNote(b.supportUTC,
                                 "SyncML Client Supports UTC based time properties, converting all "
                                 "time properties to UTC",
                                 "SyncML Client does NOT Support UTC based time properties, using "
                                 "Local time properties"))
        + u'\n';
    d += DumpLineText(u"EnvironmentDevID"_qs, text(b.environmentDevID)) + u'\n';

    d += u"Supported VCalendarProperties\n"_qs;
    d += DumpLineHex8(
        u"VCalendarProperties"_qs, b.vCalendarProperties,
        allOrSpecific(b.vCalendarProperties,
                      "All Properties Supported (ATTACH | ATTENDEE | AALARM | CATEGORIES | "
                      "CLASS | DCREATED | COMPLETED | DESCRIPTION | DALARM | DUE | DTEND | "
                      "EXDATE | XRULE | LAST-MODIFIED | LOCATION | MALARM | RNUM | PRIORITY | "
                      "PALARM | RELATED-TO | RDATE | RESOURCES | SEQUENCE | DTSTART | STATUS | "
                      "SUMMARY | TRANSP | URL | UID)",
                      "Specific Properties Supported (%1)", kVCalendarBits,
                      int(std::size(kVCalendarBits))));
    d += u"\nSupported VCardProperties\n"_qs;
    d += DumpLineHex8(u"VCardProperties"_qs, b.vCardProperties,
                      allOrSpecific(b.vCardProperties,
                                    "All Properties Supported (FN | N | PHOTO | BDAY | ADR | "
                                    "LABEL | TEL | EMAIL | MAILER | TZ | GEO | TITLE | ROLE | "
                                    "LOGO | AGENT | ORG | NOTE | REV | SOUND | URL | UID | "
                                    "VERSION | KEY)",
                                    "Specific Properties Supported (%1)", kVCardBits,
                                    int(std::size(kVCardBits))));
    d += DumpLineHex8(u"VCardTelParameters"_qs, b.vCardTelParameters,
                      allOrSpecific(b.vCardTelParameters,
                                    "All Params Supported (HOME | WORK | PREF | VOICE | FAX | "
                                    "MSG | CELL | PAGER | BBS | MODEM | CAR | ISDN | VIDEO | "
                                    "X-MMS)",
                                    "Specific Params Supported (%1)", kTelParameterBits, 32));
    d += u"\nSyncML Section\n"_qs;
    for (const ServerDataStoreEntry& entry : b.serverDataStore) {
        d += u"\nServer DataStore\n"_qs;
        d += DumpLineText(u"ServerDatabase"_qs, text(entry.serverDatabase));
        d += DumpLineHex4(u"DataType"_qs, entry.dataType, supportedNote(entry.dataType));
    }
    for (const ClientDataStoreEntry& entry : b.clientDataStore) {
        d += u"\nClient DataStore\n"_qs;
        d += DumpLineText(u"ClientDatabase"_qs, text(entry.clientDatabase));
        d += DumpLineText(u"ClientAnchor"_qs, text(entry.clientAnchor));
        d += DumpLineText(u"ServerAnchor"_qs, text(entry.serverAnchor));
        d += DumpLineHex4(u"DataType"_qs, entry.dataType, supportedNote(entry.dataType));
        d += DumpLineHex8(u"NextGUID"_qs, entry.nextGUID);
        d += DumpLineHex8(u"MaxGUIDSize"_qs, entry.maxGUIDSize);
    }
    d += u"\nMax DataType Size Restrictions\n"_qs;
    d += DumpLineLong(u"MaxContentTypeSize"_qs, b.maxAgendaSize, u"MaxAgendaSize"_qs);
    d += DumpLineLong(u"MaxContentTypeSize"_qs, b.maxContactsSize, u"MaxContactsSize"_qs);
    d += DumpLineLong(u"MaxContentTypeSize"_qs, b.maxEmailSize, u"MaxEmailSize"_qs);
    d += DumpLineLong(u"MaxContentTypeSize"_qs, b.maxJotterSize, u"MaxJotterSize"_qs);
    const int modeNames = int(std::size(kSyncModeBits));
    d += DumpLineHex4(u"\nSupportedSyncModes"_qs, b.supportedSyncModes,
                      joined(b.supportedSyncModes, kSyncModeBits, modeNames));
    static constexpr const char* kStoreNames[] = {"Contact", "Calendar", "Notes", "Email",
                                                  "Bookmark"};
    for (int store = 0; store < kSyncMLStores; ++store) {
        const std::uint16_t modes = b.clientDataStoreSupportedSyncModes[store];
        d += DumpLineHex4(u"\nClientDataStoreSupportedSyncModes[%1 Store]"_qs.arg(
                              QString::fromLatin1(kStoreNames[store])),
                          modes, joined(modes, kSyncModeBits, modeNames));
    }
    *out = d;
    return 0;
}

} // namespace syncmodel
