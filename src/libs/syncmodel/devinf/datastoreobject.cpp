#include "syncmodel/devinf/datastoreobject.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/devinfcodec.h"
#include "syncmodel/devinf/filtercapobject.h"
#include "syncmodel/devinf/rxtxobject.h"

namespace syncmodel {

using namespace devinf;

CDataStoreObject::CDataStoreObject()
{
    SetName(u"DataStore"_qs);
}

CDataStoreObject::~CDataStoreObject() = default;

int CDataStoreObject::CreateList(List list)
{
    return createList(m_lists[list]);
}

int CDataStoreObject::DeleteList(List list)
{
    return deleteList(m_lists[list]);
}

HRESULT CDataStoreObject::parsePreference(CTagPtrArray* tags, CStreamHandler* source, int start,
                                          int end, const QString& element, QString& type,
                                          QString& version)
{
    const int preference = findChild(tags, element, 0, start, end);
    if (preference < 0)
        return S_FALSE;
    const int preferenceEnd = endOf(tags, preference);
    readChild(tags, source, u"CTType"_qs, preference, preferenceEnd, type);
    readChild(tags, source, u"VerCT"_qs, preference, preferenceEnd, version);
    return S_OK;
}

HRESULT CDataStoreObject::parseMemory(CTagPtrArray* tags, CStreamHandler* source, int start,
                                      int end)
{
    const int memory = findChild(tags, u"DSMem"_qs, 0, start, end);
    if (memory < 0)
        return S_FALSE;
    const int memoryEnd = endOf(tags, memory);
    m_sharedMem = findChild(tags, u"SharedMem"_qs, 2, memory, memoryEnd) >= 0;
    readUnsigned(tags, source, u"MaxMem"_qs, memory, memoryEnd, m_maxMem);
    readUnsigned(tags, source, u"MaxID"_qs, memory, memoryEnd, m_maxId);
    return S_OK;
}

HRESULT CDataStoreObject::parseSyncCap(CTagPtrArray* tags, CStreamHandler* source, int start,
                                       int end)
{
    const int capabilities = findChild(tags, u"SyncCap"_qs, 0, start, end);
    if (capabilities < 0)
        return S_FALSE;
    appendTexts(tags, source, u"SyncType"_qs, capabilities, endOf(tags, capabilities), m_syncTypes);
    return S_OK;
}

HRESULT CDataStoreObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source || !hasElement(tags, u"DataStore"_qs, start, end))
        return E_FAIL;
    HRESULT result = S_OK;
    auto note = [&result](HRESULT part) {
        if (part == S_FALSE)
            result = S_FALSE;
    };
    if (!readChild(tags, source, u"SourceRef"_qs, start, end, m_sourceRef))
        result = S_FALSE;
    readChild(tags, source, u"DisplayName"_qs, start, end, m_displayName);
    std::uint32_t guidSize = 0;
    if (readUnsigned(tags, source, u"MaxGUIDSize"_qs, start, end, guidSize))
        m_maxGuidSize = std::int32_t(guidSize);
    note(parsePreference(tags, source, start, end, u"Rx-Pref"_qs, m_rxPrefType, m_rxPrefVersion));
    parseList<CRXTXObject>(tags, source, u"Rx"_qs, start, end, m_lists[kRx]);
    note(parsePreference(tags, source, start, end, u"Tx-Pref"_qs, m_txPrefType, m_txPrefVersion));
    parseList<CRXTXObject>(tags, source, u"Tx"_qs, start, end, m_lists[kTx]);
    parseList<CCTCap12Object>(tags, source, u"CTCap"_qs, start, end, m_lists[kCTCap]);
    note(parseMemory(tags, source, start, end));
    m_hierarchical = findChild(tags, u"SupportHierarchicalSync"_qs, 2, start, end) >= 0;
    note(parseSyncCap(tags, source, start, end));
    parseList<CFilterRxObject>(tags, source, u"Filter-Rx"_qs, start, end, m_lists[kFilterRx]);
    parseList<CFilterCapObject>(tags, source, u"FilterCap"_qs, start, end, m_lists[kFilterCap]);
    return result;
}

void CDataStoreObject::writePreference(CByteStream& out, bool wbxml, const QString& element,
                                       std::uint8_t token, const QString& type,
                                       const QString& version, HRESULT& result) const
{
    if (type.isEmpty()) {
        result = S_FALSE;
        return;
    }
    openElement(out, wbxml, element, token);
    writeText(out, wbxml, u"CTType"_qs, kCTType, type);
    if (version.isEmpty())
        result = S_FALSE;
    else
        writeText(out, wbxml, u"VerCT"_qs, kVerCT, version);
    closeElement(out, wbxml, element);
}

void CDataStoreObject::writeMemory(CByteStream& out, bool wbxml) const
{
    if (!m_sharedMem && m_maxMem == 0 && m_maxId == 0)
        return;
    openElement(out, wbxml, u"DSMem"_qs, kDSMem);
    if (m_sharedMem)
        writeEmpty(out, wbxml, u"SharedMem"_qs, kSharedMem);
    if (m_maxMem != 0)
        writeNumber(out, wbxml, u"MaxMem"_qs, kMaxMem, m_maxMem);
    if (m_maxId != 0)
        writeNumber(out, wbxml, u"MaxID"_qs, kMaxID, m_maxId);
    closeElement(out, wbxml, u"DSMem"_qs);
}

HRESULT CDataStoreObject::WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                                       const CProtocolMode* version)
{
    if (!out || !parser)
        return E_FAIL;
    const bool devInf12 = versionOf(version) == kDevInf12;
    HRESULT result = S_OK;
    CByteStream bytes;
    auto writeEntries = [&](List list) {
        if (!m_lists[list])
            return;
        for (const auto& object : *m_lists[list]) {
            CByteStream child;
            HRESULT written = E_FAIL;
            if (list == kCTCap)
                written = static_cast<CCTCap12Object*>(object.get())
                              ->WriteElement(&child, wbxml, parser, version);
            else if (list == kFilterCap)
                written = static_cast<CFilterCapObject*>(object.get())
                              ->WriteElement(&child, wbxml, parser, version);
            else
                written =
                    static_cast<CRXTXObject*>(object.get())->WriteElement(&child, wbxml, parser);
            appendChild(bytes, written, child);
        }
    };

    openElement(bytes, wbxml, u"DataStore"_qs, kDataStore);
    if (m_sourceRef.isEmpty())
        result = S_FALSE;
    else
        writeText(bytes, wbxml, u"SourceRef"_qs, kSourceRef, m_sourceRef);
    if (!m_displayName.isEmpty())
        writeText(bytes, wbxml, u"DisplayName"_qs, kDisplayName, m_displayName);
    if (m_maxGuidSize != 0)
        writeNumber(bytes, wbxml, u"MaxGUIDSize"_qs, kMaxGUIDSize, m_maxGuidSize);
    writePreference(bytes, wbxml, u"Rx-Pref"_qs, kRxPref, m_rxPrefType, m_rxPrefVersion, result);
    writeEntries(kRx);
    writePreference(bytes, wbxml, u"Tx-Pref"_qs, kTxPref, m_txPrefType, m_txPrefVersion, result);
    writeEntries(kTx);
    if (devInf12) {
        if (!m_lists[kCTCap])
            result = S_FALSE;
        writeEntries(kCTCap);
    }
    writeMemory(bytes, wbxml);
    if (devInf12 && m_hierarchical)
        writeEmpty(bytes, wbxml, u"SupportHierarchicalSync"_qs, kSupportHierarchicalSync);
    if (!m_syncTypes.isEmpty()) {
        openElement(bytes, wbxml, u"SyncCap"_qs, kSyncCap);
        writeTexts(bytes, wbxml, u"SyncType"_qs, kSyncType, m_syncTypes);
        closeElement(bytes, wbxml, u"SyncCap"_qs);
    }
    if (devInf12) {
        writeEntries(kFilterRx);
        writeEntries(kFilterCap);
    }
    closeElement(bytes, wbxml, u"DataStore"_qs);
    *out = bytes;
    return result;
}

} // namespace syncmodel
