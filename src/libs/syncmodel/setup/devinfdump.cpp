// The text dump of a SyncML handler: the SyncML section, then the device information, the
// saved session state and the folder lists, as the sync log shows them.

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

namespace syncmodel {

namespace {

template<typename Key>
struct Name
{
    Key key;
    const char* text;
};

template<typename Key, std::size_t count>
QString lookUp(const Name<Key> (&table)[count], Key key, const char* fallback)
{
    for (const auto& entry : table) {
        if (entry.key == key)
            return QString::fromLatin1(entry.text);
    }
    return QString::fromLatin1(fallback);
}

QString dataTypeName(std::uint16_t type)
{
    static constexpr Name<std::uint16_t> kNames[] = {
        {0x1, "Agenda"},         {0x2, "Contacts"},
        {0x4, "RFC822 - Email"}, {0x8, "Plain Note"},
        {0x10, "Todo"},          {0x11, "Agenda & Todo"},
        {0x20, "Bookmark"},      {0x40, "VNote Note"},
        {0x80, "VMemo Email"},   {0x100, "iCal Agenda"},
        {0x200, "iCal Todo"},    {0x300, "iCal Agenda & Todo"},
        {0x400, "OMA Email"},    {0x800, "Alt RFC822 - Email"}};
    return lookUp(kNames, type, "Unknown!");
}

QString sessionDataTypeName(std::uint16_t type)
{
    static constexpr Name<std::uint16_t> kNames[] = {{0, "_UNKNOWN_DT_"},
                                                     {0x1, "_AGENDA_DT_"},
                                                     {0x2, "_CONTACT_DT_"},
                                                     {0x4, "_RFC822_EMAIL_DT_"},
                                                     {0x8, "_PLAIN_JOTTER_DT_"},
                                                     {0x10, "_TODO_DT_"},
                                                     {0x11, "(_AGENDA_DT_ | _TODO_DT_)"},
                                                     {0x20, "_BKM_DT_"},
                                                     {0x40, "_VNOTE_JOTTER_DT_"},
                                                     {0x80, "_VMEMO_DT_"},
                                                     {0x100, "_ICAL_AGENDA_DT_"},
                                                     {0x200, "_ICAL_TODO_DT_"},
                                                     {0x300, "(_ICAL_AGENDA_DT_ | _ICAL_TODO_DT_)"},
                                                     {0x400, "_OMA_EMAIL_DT_"},
                                                     {0x800, "_ALT_RFC822_EMAIL_DT_"}};
    return lookUp(kNames, type, "UNKNOWN!");
}

QString syncModeName(std::int32_t mode)
{
    static constexpr Name<std::int32_t> kNames[] = {{200, "__INIT_TWO_WAY_SYNC__ (200)"},
                                                    {201, "__INIT_TWO_WAY_SLOW_SYNC__ (201)"},
                                                    {202, "__INIT_ONE_WAY_FROM_CLIENT__ (202)"},
                                                    {203, "__INIT_REFRESH_FROM_CLIENT__ (203)"},
                                                    {204, "__INIT_ONE_WAY_FROM_SERVER__ (204)"},
                                                    {205, "__INIT_REFRESH_FROM_SERVER__ (205)"},
                                                    {206, "__SERVER_TWO_WAY_SYNC__ (206)"},
                                                    {207, "__SERVER_ONE_WAY_FROM_CLIENT__ (207)"},
                                                    {208, "__SERVER_REFRESH_FROM_CLIENT__ (208)"},
                                                    {209, "__SERVER_ONE_WAY_FROM_SERVER__ (209)"},
                                                    {210, "__SERVER_REFRESH_FROM_SERVER__ (210)"}};
    return lookUp(kNames, mode, "UNKNOWN!");
}

QString stateName(std::int32_t state)
{
    static constexpr Name<std::int32_t> kNames[] = {
        {0, "CONNECTION_ACCEPTED"},     {1, "WAITING_FOR_MESSAGE"},
        {2, "RECEIVED_MESSAGE"},        {3, "CONSTRUCT_RESPONSE_MESSAGE"},
        {4, "UPDATE_RESPONSE_MESSAGE"}, {5, "SEND_RESPONSE_MESSAGE"},
        {6, "CHECK_SESSION_STATE"},     {7, "WAIT_FOR_CLOSING"},
        {8, "SESSION_COMPLETE"},        {9, "CONTROLLER_INACTIVE"}};
    return lookUp(kNames, state, "UNKNOWN!");
}

QString packageName(std::int32_t package)
{
    static constexpr Name<std::int32_t> kNames[] = {
        {0, "PACKAGE_ZERO"}, {1, "PACKAGE_ONE"},  {2, "PACKAGE_TWO"}, {3, "PACKAGE_THREE"},
        {4, "PACKAGE_FOUR"}, {5, "PACKAGE_FIVE"}, {6, "PACKAGE_SIX"}};
    return lookUp(kNames, package, "PACKAGE_UNKNOWN!");
}

QString hex(std::uint32_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

void dumpParameters(QString& d, const CBaseSetupArray* parameters, std::uint32_t property,
                    std::uint16_t dataType)
{
    if (!parameters) {
        d += u"\t\tNo Parameter Array.\r\n"_qs;
        return;
    }
    d += u"\t\tNumber of Parameters:- [%1]\r\n"_qs.arg(parameters->GetSize());
    for (int k = 0; k < parameters->GetSize(); ++k) {
        auto* parameter = parameters->GetAt<CParamSupport>(k);
        if (!parameter) {
            d += u"\n\t\tParameter[%1]:- NULL\r\n"_qs.arg(k);
            continue;
        }
        d += u"\n\t\tParameter[%1]\r\n"_qs.arg(k);
        d += u"\t\t\tParameterMask:- [0x%1] - '%2'\r\n"_qs.arg(
            hex(parameter->ParameterMask, 8),
            GetParameterNamesFromMask(parameter->ParameterMask, property, std::int16_t(dataType),
                                      true));
        d += u"\t\t\tParameter Name(s):- '%1'\r\n"_qs.arg(parameter->ParameterName);
        d += u"\t\t\tParameter Name (type):- '%1'\r\n"_qs.arg(parameter->ParameterType);
        d += u"\t\t\tParameter DisplayName:- '%1'\r\n"_qs.arg(parameter->ParameterDisplayName);
    }
}

void dumpProperties(QString& d, const CBaseSetupArray* properties, std::uint16_t dataType,
                    bool misc)
{
    if (!properties) {
        d += misc ? u"\tNo Misc Property Array.\r\n"_qs : u"\tNo Property Array.\r\n"_qs;
        return;
    }
    d += (misc ? u"\tNumber of Misc Properties:- [%1]\r\n"_qs
               : u"\tNumber of Properties:- [%1]\r\n"_qs)
             .arg(properties->GetSize());
    for (int j = 0; j < properties->GetSize(); ++j) {
        auto* property = properties->GetAt<CPropSupport>(j);
        if (!property) {
            d += u"\n\tProperty[%1]:- NULL\r\n"_qs.arg(j);
            continue;
        }
        d += u"\n\tProperty[%1]\r\n"_qs.arg(j);
        d += u"\t\tPropertyID:- [0x%1] - '%2'\r\n"_qs.arg(
            hex(property->PropertyID, 8),
            GetPropertyNameById(property->PropertyID, std::int16_t(dataType)));
        d += u"\t\tProperty Name:- '%1'\r\n"_qs.arg(property->PropertyName);
        d += u"\t\tProperty DataType:- '%1'\r\n"_qs.arg(property->PropertyDataType);
        d += u"\t\tMaxPropertySize:- [%1]\r\n"_qs.arg(property->MaxPropertySize);
        d += u"\t\tMaxPropertyOccur:- [%1]\r\n"_qs.arg(property->MaxPropertyOccur);
        d += property->NoTruncate ? u"\t\tTruncation Not Supported!\r\n"_qs
                                  : u"\t\tTruncation Supported!\r\n"_qs;
        dumpParameters(d, property->Params.get(), property->PropertyID, dataType);
    }
}

void dumpDataStores(QString& d, const CBaseSetupArray* stores)
{
    if (!stores) {
        d += u"No DataStore Array (1.2 Spec).\r\n"_qs;
        return;
    }
    d += u"Number of DataStores (1.2 Spec):- [%1]\r\n"_qs.arg(stores->GetSize());
    for (int i = 0; i < stores->GetSize(); ++i) {
        auto* store = stores->GetAt<CDataStore>(i);
        if (!store) {
            d += u"\nDataStore[%1]:- NULL\r\n"_qs.arg(i);
            continue;
        }
        d += u"\nDataStore[%1]\r\n"_qs.arg(i);
        d += u"\tDataType:- [0x%1] - '%2'\r\n"_qs.arg(hex(store->DataType, 4),
                                                      dataTypeName(store->DataType));
        d += store->FieldLevel ? u"\tFieldLevel Sync Supported!\r\n"_qs
                               : u"\tFieldLevel Sync Not Supported!\r\n"_qs;
        d += store->Hierarchical ? u"\tHierarchical Sync Supported!\r\n"_qs
                                 : u"\tHierarchical Sync Not Supported!\r\n"_qs;
        d += u"\tMaxGUIDSize:- [%1]\r\n"_qs.arg(store->MaxGUIDSize);
        d += u"\tDataStore Name:- '%1'\r\n"_qs.arg(store->Name);
        dumpProperties(d, store->Properties.get(), store->DataType, false);
        dumpProperties(d, store->MiscProperties.get(), store->DataType, true);
    }
}

void dumpDataTypes(QString& d, const CBaseSetupArray* types)
{
    if (!types) {
        d += u"\r\nNo DataType Array (1.1 Spec).\r\n"_qs;
        return;
    }
    d += u"\r\nNumber of DataType Arrays (1.1 Spec):- [%1]\r\n"_qs.arg(types->GetSize());
    for (int i = 0; i < types->GetSize(); ++i) {
        auto* type = types->GetAt<CDataType11>(i);
        if (!type) {
            d += u"\nDataType[%1]:- NULL\r\n"_qs.arg(i);
            continue;
        }
        d += u"\nDataType[%1]\r\n"_qs.arg(i);
        d += u"\tDataType:- [0x%1] - '%2'\r\n"_qs.arg(hex(type->DataType, 4),
                                                      dataTypeName(type->DataType));
        const CBaseSetupArray* properties = type->MiscProperties.get();
        if (!properties) {
            d += u"\tNo Misc Property Array.\r\n"_qs;
            continue;
        }
        d += u"\tNumber of Misc Properties:- [%1]\r\n"_qs.arg(properties->GetSize());
        for (int j = 0; j < properties->GetSize(); ++j) {
            auto* property = properties->GetAt<CPropSupport11>(j);
            if (!property) {
                d += u"\n\tProperty[%1]:- NULL\r\n"_qs.arg(j);
                continue;
            }
            d += u"\n\tProperty[%1]\r\n"_qs.arg(j);
            d += u"\t\tProperty Name:- '%1'\r\n"_qs.arg(property->PropertyName);
            if (!property->ParamNames) {
                d += u"\t\tNo Parameter Array.\r\n"_qs;
                continue;
            }
            d += u"\t\tNumber of Parameters:- [%1]\r\n"_qs.arg(property->ParamNames->size());
            for (qsizetype k = 0; k < property->ParamNames->size(); ++k) {
                d += u"\n\t\tParameter[%1]\r\n"_qs.arg(k);
                d += u"\t\t\tParameter Name(s):- '%1'\r\n"_qs.arg(property->ParamNames->at(k));
            }
        }
    }
}

void dumpState(QString& d, const CSyncMLStateInfo* state)
{
    if (!state) {
        d += u"\r\nNo Synchronisation State Information (1.2 Spec).\r\n"_qs;
        return;
    }
    d += u"\r\nSynchronisation State Information (1.2 Spec):-\r\n"_qs;
    d += DumpLineText(u"Interrupt Date"_qs, VDateTimeText(state->InterruptDate));
    d += DumpLineHex4(u"Intentional"_qs, std::uint32_t(state->Intentional),
                      state->Intentional ? u"TRUE:- Session was Interrupted Intentionaly"_qs
                                         : u"FALSE:- Session was Interrupted Un-Intentionaly"_qs);
    d += DumpLineHex4(u"CurSyncMLState"_qs, std::uint32_t(state->CurSyncMLState),
                      stateName(state->CurSyncMLState));
    d += DumpLineHex4(u"PrevSyncMLState"_qs, std::uint32_t(state->PrevSyncMLState),
                      stateName(state->PrevSyncMLState));
    d += DumpLineHex4(u"CurSyncMLPackage"_qs, std::uint32_t(state->CurSyncMLPackage),
                      packageName(state->CurSyncMLPackage));
    const CBaseSetupArray* sessions = state->Sessions.get();
    if (sessions && sessions->GetSize() > 0) {
        d += u"\r\nNumber of Session Info Objects:- [%1]\r\n"_qs.arg(sessions->GetSize());
        for (int i = 0; i < sessions->GetSize(); ++i) {
            auto* session = sessions->GetAt<CSyncMLSetupSessionInfo>(i);
            if (!session)
                continue;
            d += DumpLineHex4(u"DataType"_qs, session->DataType,
                              sessionDataTypeName(session->DataType));
            d += DumpLineHex4(u"SyncMode"_qs, std::uint32_t(session->SyncMode),
                              syncModeName(session->SyncMode));
        }
    } else {
        d += u"No SessionInfo Array.\n"_qs;
    }
    if (state->ChunkData.GetLength() > 0) {
        d += DumpLineLong(u"Size of ChunkData"_qs, state->ChunkData.GetLength());
        d += DumpLineBytes(u"ChunkData"_qs, state->ChunkData);
    } else {
        d += u"No ChunkData Stored.\n"_qs;
    }
}

void dumpFolders(QString& d, const CSyncMLFolders* folders, bool hierarchy)
{
    const CBaseSetupArray* list = folders ? folders->Folders.get() : nullptr;
    if (!list || list->GetSize() == 0) {
        d += hierarchy ? u"\r\n No OMA Hierarchy Folder Information (1.2 Spec).\r\n"_qs
                       : u"\r\n No OMA Folder Information (1.2 Spec).\r\n"_qs;
        return;
    }
    d += hierarchy ? u"\r\nOMA Hierarchy Folder Information (1.2 Spec):-\r\n"_qs
                   : u"\r\nOMA Folder Information (1.2 Spec):-\r\n"_qs;
    d += (hierarchy ? u"\r\nNumber of Hierarchy Folder Objects:- [%1]\r\n"_qs
                    : u"\r\nNumber of Folder Objects:- [%1]\r\n"_qs)
             .arg(list->GetSize());
    for (int j = 0; j < list->GetSize(); ++j) {
        auto* folder = list->GetAt<CSyncMLFolderInfo>(j);
        if (!folder)
            continue;
        d += u"\nProperty[%1]\r\n"_qs.arg(j);
        d += DumpLineText(u"\tFolderName"_qs, folder->FolderName);
        d += DumpLineText(u"\tFolderUID"_qs, folder->FolderUID);
        d += DumpLineText(u"\tFolderType"_qs, folder->FolderType);
        if (hierarchy)
            d += DumpLineText(u"\tParendUID"_qs, folder->ParentUID);
    }
}

} // namespace

int CSyncMLSetupHandler::Dump(QString* text, bool all)
{
    if (!text)
        return 1;
    m_setup.Dump(text, all);
    QString extended;
    DumpExtendedContents(&extended);
    if (!extended.isEmpty())
        *text += extended;
    return 0;
}

void CSyncMLSetupHandler::DumpExtendedContents(QString* text) const
{
    if (!text)
        return;
    QString d = u"\nExtended Contents:-\r\n"_qs;
    dumpDataStores(d, m_dataStores.get());
    dumpDataTypes(d, m_dataTypes.get());
    d += u"\nEnd of Extended Contents.\r\n"_qs;
    dumpState(d, m_stateInfo.get());
    dumpFolders(d, m_folders.get(), false);
    dumpFolders(d, m_hierarchyFolders.get(), true);
    *text += d;
}

} // namespace syncmodel
