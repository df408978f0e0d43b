// Device information both ways: the server's description answers the phone's Get, and the
// phone's description, from its Put or Results, binds its stores to the sync sessions.

#include "sync/duzezudaruzi/server/processing/processing.h"

#include "sync/duzezudaruzi/server/session/datatypes.h"
#include "sync/duzezudaruzi/server/session/declaredsize.h"

#include "syncapi/logtypes.h"

#include "syncml/commands/itemcommands.h"
#include "syncml/commands/resultobject.h"

#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/smldeviceobject.h"

#include <QDate>

namespace duzezudaruzi {

namespace {

constexpr std::uint16_t kOk = 200;
constexpr std::uint16_t kUnsupportedMedia = 415;
constexpr std::uint16_t kCommandFailed = 500;

const QString kWbxmlType = u"application/vnd.syncml-devinf+wbxml"_qs;
const QString kXmlType = u"application/vnd.syncml-devinf+xml"_qs;

/// The device information addresses and their versions.
struct Address
{
    const char16_t* uri;
    std::int16_t version;
    const char16_t* dtd;
};

constexpr Address kAddresses[] = {
    {u"./devinf12", syncml::kSyncML12, u"1.2"},
    {u"./devinf11", syncml::kSyncML11, u"1.1"},
    {u"./devinf10", syncml::kSyncML10, u"1.0"},
};

const Address* addressOf(const QString& uri)
{
    for (const Address& address : kAddresses) {
        if (uri == QString::fromUtf16(address.uri))
            return &address;
    }
    return nullptr;
}

bool isDeviceInfoType(const QString& type)
{
    return type == kWbxmlType || type == kXmlType;
}

/// The default stores described while no sync session has a data type.
struct DefaultStore
{
    const char16_t* name;
    std::uint16_t dataType;
};

constexpr DefaultStore kDefaultStores[] = {
    {u"Contacts", _CONTACT_DT_},   {u"Calendar", kAgendaAndTodo}, {u"Notes", _VNOTE_JOTTER_DT_},
    {u"Email", _RFC822_EMAIL_DT_}, {u"Email", _OMA_EMAIL_DT_},    {u"Email", _ALT_RFC822_EMAIL_DT_},
    {u"Bookmarks", _BKM_DT_},
};

void describeServer(const CSMLController& controller, const Address& address,
                    syncmodel::CSMLDeviceObject* device)
{
    using Device = syncmodel::CSMLDeviceObject;
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_qs);
    device->SetAttributes(u"xmlns='syncml:devinf'"_qs);
    device->SetText(Device::kVerDTD, QString::fromUtf16(address.dtd));
    device->SetText(Device::kMan, u"Pellory"_qs);
    device->SetText(Device::kMod, u"2.0"_qs);
    device->SetText(Device::kFwV, today);
    device->SetText(Device::kSwV, today);
    device->SetText(Device::kHwV, today);
    device->SetText(Device::kDevID, controller.GetSessionInfo().m_strTargetLocURI);
    device->SetText(Device::kDevTyp, u"server"_qs);
    const bool flags = address.version != syncml::kSyncML10;
    device->SetUTC(flags);
    device->SetSupportLargeObjs(flags);
    device->SetSupportNumberOfChanges(flags);
    device->CreateList(Device::kDataStores);
    syncmodel::CXMLObjectArray* stores = device->GetDataStores();
    const CSMLEngineSession* engine = controller.GetEngineSession();
    if (!engine || !engine->GetSyncSessions())
        return;
    for (const auto& session : *engine->GetSyncSessions()) {
        if (session->m_wDataType != 0)
            AddDataStoreDescription(stores, std::int16_t(session->m_wDataType),
                                    session->m_strServerURI, std::uint16_t(address.version));
    }
    if (stores->IsEmpty()) {
        for (const DefaultStore& store : kDefaultStores)
            AddDataStoreDescription(stores, std::int16_t(store.dataType),
                                    QString::fromUtf16(store.name), std::uint16_t(address.version));
    }
}

std::unique_ptr<syncml::CSMLStatusObject> statusFor(const CSMLController& controller,
                                                    const syncml::CSMLCmdObject& command,
                                                    const QString& name)
{
    auto status = std::make_unique<syncml::CSMLStatusObject>();
    status->SetMsgRef(controller.GetSessionInfo().m_nLastMsgID);
    status->SetCmdRef(command.GetCmdID());
    status->SetCmd(name);
    return status;
}

void log(CSMLControllerHelper* helper, const QString& text)
{
    if (helper)
        helper->HelperLogText(text);
}

/// The sync session of the phone's store of that description, told the store's longest id and
/// the content type that it prefers, and so its data type, which is 0 for a type that the PC
/// cannot read; none where no session has the store's client URI.
CSMLSyncSession* bindStore(CSMLController& controller, const syncmodel::CXMLObject& object)
{
    const auto* store = dynamic_cast<const syncmodel::CDataStoreObject*>(&object);
    CSMLSyncSession* session = store ? controller.FindSyncSession(store->GetSourceRef()) : nullptr;
    if (!session)
        return nullptr;
    session->m_nMaxGUIDSize = store->GetMaxGUIDSize();
    session->m_strContentType = store->GetRxPrefCTType();
    session->m_wDataType = ContentTypeToDataType(session->m_strContentType);
    return session;
}

/// SyncML 1.0 and 1.1: the phone's stores bound to the sync sessions of the same client URI, each
/// of a type that the PC reads given the property size that the phone declares for it, where it
/// declares one, and marked as described. One of a type that it cannot read was marked when its
/// store list came, so that the run goes on and fails that store by its name.
void bindStores(CSMLController& controller, const syncmodel::CSMLDeviceObject& description)
{
    const syncmodel::CXMLObjectArray* stores = description.GetDataStores();
    if (!stores)
        return;
    for (const auto& object : *stores) {
        CSMLSyncSession* session = bindStore(controller, *object);
        if (!session || session->m_wDataType == 0)
            continue;
        if (const auto declared = ReadDeclaredPropertySize(description, session->m_wDataType))
            session->m_nMaxPropertySize[std::size_t(declared->slot)] = declared->size;
        session->m_bInClientDevInf = 1;
    }
}

/// SyncML 1.2: the sessions bound to the records of the phone's stores that the settings keep.
void bindKeptStores(CSMLEngineSession& engine)
{
    syncmodel::CBaseSetupArray* stores = engine.m_SyncMLSetup.GetDataStores();
    if (!stores || !engine.GetSyncSessions())
        return;
    const syncmodel::CSyncMLSetup& setup = engine.m_SyncMLSetup.GetSetup();
    for (int i = 0; i < stores->GetSize(); ++i) {
        auto* record = stores->GetAt<syncmodel::CDataStore>(i);
        if (!record || record->DataType == 0)
            continue;
        CSMLSyncSession* session = engine.FindSyncSession(record->Name);
        if (!session)
            continue;
        session->m_pClientDataStore = record;
        session->m_wDataType = record->DataType;
        const StoreIndex index = StoreIndexOfDataType(record->DataType);
        if (index != kNoStore)
            session->m_wAllowedSyncModes = setup.GetClientSupportedSyncModes(index);
        session->m_bInClientDevInf = 1;
    }
}

} // namespace

HRESULT ProcessDevInfGet(CSMLController& controller, CSMLControllerHelper* helper,
                         syncml::CSMLGetObject* get)
{
    if (!get)
        return syncmodel::E_FAIL;
    CSMLSessionInfo& info = controller.GetSessionInfo();
    const QString type = get->GetMeta() ? get->GetMeta()->GetType() : QString();
    const Address* address = nullptr;
    QString unknown;
    if (get->GetItems()) {
        for (const auto& item : *get->GetItems()) {
            address = addressOf(item->GetTargetLocURI());
            if (address)
                break;
            unknown = item->GetTargetLocURI();
        }
    }
    if (isDeviceInfoType(type))
        log(helper, u"The SyncML Client has requested the SyncML Servers Device Information."_qs);
    const bool answer = !info.m_bNoResp && !get->GetNoResp();
    std::unique_ptr<syncml::CSMLStatusObject> status;
    if (answer) {
        status = statusFor(controller, *get, u"Get"_qs);
        status->SetTargetRef(address ? QString::fromUtf16(address->uri) : unknown);
    }
    const QString ownType = info.m_bWbxml ? kWbxmlType : kXmlType;
    if (!isDeviceInfoType(type)) {
        if (!status)
            return 1;
        status->SetStatusCode(kUnsupportedMedia);
        status->CreateItems();
        auto item = std::make_unique<syncml::CSMLItemObject>();
        item->SetDataText(ownType);
        status->GetItems()->Add(std::move(item));
        controller.QueueCommand(std::move(status), nullptr, true, true);
        log(helper, u"The SyncML Client has requested an unsupported Media type."_qs);
        return 1;
    }

    std::unique_ptr<syncml::CSMLResultObject> results;
    if (address && answer) {
        results = std::make_unique<syncml::CSMLResultObject>();
        results->SetMsgRef(info.m_nLastMsgID);
        results->SetCmdRef(get->GetCmdID());
        results->CreateMeta();
        results->GetMeta()->SetType(ownType);
        results->SetTargetRef(QString::fromUtf16(address->uri));
        results->CreateItems();
        auto item = std::make_unique<syncml::CSMLItemObject>();
        item->SetSourceLocURI(QString::fromUtf16(address->uri));
        item->CreateDevInf();
        describeServer(controller, *address, item->GetDevInf());
        results->GetItems()->Add(std::move(item));
    }
    if (status) {
        status->SetStatusCode(results ? kOk : kCommandFailed);
        if (!results)
            log(helper, u"The SyncML Server failed to produce the Device Information requested by "
                        "the SyncML Client."_qs);
        controller.QueueCommand(std::move(status), nullptr, true, true);
    }
    if (results)
        controller.QueueCommand(std::move(results), nullptr, true, true);
    return 0;
}

HRESULT ProcessDevInfPut(CSMLController& controller, CSMLControllerHelper* helper,
                         syncml::CSMLPutObject* put)
{
    if (!put)
        return syncmodel::E_FAIL;
    const bool answer = !controller.GetSessionInfo().m_bNoResp && !put->GetNoResp();
    std::unique_ptr<syncml::CSMLStatusObject> status;
    if (answer) {
        status = statusFor(controller, *put, u"Put"_qs);
        status->SetTargetRef({});
        status->SetSourceRef({});
    }
    HRESULT result = 1;
    bool described = false;
    if (put->GetItems()) {
        for (const auto& item : *put->GetItems()) {
            if (status && addressOf(item->GetSourceLocURI()))
                status->SetTargetRef(item->GetSourceLocURI());
            if (!item->GetDevInf())
                continue;
            result = ProcessClientDevInf(controller, helper, item->GetDevInf());
            if (result >= 0) {
                described = true;
                if (status) {
                    status->SetStatusCode(kOk);
                    break;
                }
            }
        }
    }
    if (status && !described) {
        status->SetStatusCode(kCommandFailed);
        log(helper, u"The SyncML Client has sent a <Put> without Device Information."_qs);
        result = 1;
    }
    if (status)
        controller.QueueCommand(std::move(status), nullptr, true, true);
    return result;
}

HRESULT ProcessDevInfResults(CSMLController& controller, CSMLControllerHelper* helper,
                             syncml::CSMLResultObject* results)
{
    if (!results)
        return syncmodel::E_FAIL;
    const bool answer = !controller.GetSessionInfo().m_bNoResp && !results->GetNoResp();
    std::unique_ptr<syncml::CSMLStatusObject> status;
    if (answer) {
        status = statusFor(controller, *results, u"Results"_qs);
        status->SetTargetRef({});
        status->SetSourceRef({});
    }
    HRESULT result = syncmodel::E_FAIL;
    bool isDeviceInfo = addressOf(results->GetTargetRef()) || addressOf(results->GetSourceRef());
    if (results->GetItems()) {
        for (const auto& item : *results->GetItems())
            isDeviceInfo = isDeviceInfo || addressOf(item->GetTargetLocURI())
                           || addressOf(item->GetSourceLocURI());
    }
    if (isDeviceInfo && results->GetItems()) {
        for (const auto& item : *results->GetItems()) {
            const syncml::CSMLMetaObject* meta =
                results->GetMeta() ? results->GetMeta() : item->GetMeta();
            if (!meta || !isDeviceInfoType(meta->GetType()) || !item->GetDevInf())
                continue;
            const HRESULT taken = ProcessClientDevInf(controller, helper, item->GetDevInf());
            if (taken >= 0) {
                result = taken;
                if (status)
                    status->SetStatusCode(kOk);
                break;
            }
        }
    }
    if (status) {
        if (result == syncmodel::E_FAIL || result == 1)
            status->SetStatusCode(kCommandFailed);
        controller.QueueCommand(std::move(status), nullptr, true, true);
    }
    return result;
}

HRESULT ProcessClientDevInf(CSMLController& controller, CSMLControllerHelper*,
                            const syncmodel::CSMLDeviceObject* description)
{
    if (!description)
        return syncmodel::E_FAIL;
    CSMLSessionInfo& info = controller.GetSessionInfo();
    info.m_bSupportLargeObject = description->GetSupportLargeObjs() ? 1 : 0;
    info.m_bSupportUTC = description->GetUTC() ? 1 : 0;
    info.m_bSupportNumChanges = description->GetSupportNumberOfChanges() ? 1 : 0;
    CSMLEngineSession* engine = controller.GetEngineSession();
    if (!engine)
        return 0;
    const bool version12 = controller.GetProtocolMode().GetMode() == syncml::kSyncML12;
    // The settings replace their records of the phone's stores: no session may keep pointing
    // at the old ones.
    if (engine->GetSyncSessions()) {
        for (const auto& session : *engine->GetSyncSessions())
            session->m_pClientDataStore = nullptr;
    }
    engine->m_SyncMLSetup.ApplyDevInf(description);
    if (version12)
        bindKeptStores(*engine);
    else
        bindStores(controller, *description);
    return 0;
}

HRESULT ClientStoreTypes(CSMLController& controller, CSMLControllerHelper* helper,
                         const syncml::CSMLItemObjectArray* items)
{
    if (!items)
        return syncmodel::E_FAIL;
    HRESULT result = syncmodel::E_FAIL;
    for (const auto& item : *items) {
        const syncmodel::CSMLDeviceObject* description = item->GetDevInf();
        if (!description)
            continue;
        if (!description->GetDataStores()) {
            if (helper)
                helper->HelperLogError(4004, 4036, kLogWrn, true, 4003, 0x24080000);
            continue;
        }
        for (const auto& object : *description->GetDataStores()) {
            if (CSMLSyncSession* session = bindStore(controller, *object))
                session->m_bInClientDevInf = 1;
        }
        result = 0;
    }
    return result;
}

} // namespace duzezudaruzi
