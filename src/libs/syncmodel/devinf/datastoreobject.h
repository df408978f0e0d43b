#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QStringList>

#include <memory>

namespace syncmodel {

/// A "DataStore" of device information.
class KAVREL_EXPORT CDataStoreObject : public CXMLObject
{
public:
    CDataStoreObject();
    ~CDataStoreObject() override;

    const QString& GetSourceRef() const { return m_sourceRef; }
    void SetSourceRef(const QString& text) { m_sourceRef = text; }
    const QString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& text) { m_displayName = text; }
    /// 6 for a new data store; 0 is not written.
    std::int32_t GetMaxGUIDSize() const { return m_maxGuidSize; }
    void SetMaxGUIDSize(std::int32_t size) { m_maxGuidSize = size; }
    const QString& GetRxPrefCTType() const { return m_rxPrefType; }
    void SetRxPrefCTType(const QString& text) { m_rxPrefType = text; }
    const QString& GetRxPrefVerCT() const { return m_rxPrefVersion; }
    void SetRxPrefVerCT(const QString& text) { m_rxPrefVersion = text; }
    const QString& GetTxPrefCTType() const { return m_txPrefType; }
    void SetTxPrefCTType(const QString& text) { m_txPrefType = text; }
    const QString& GetTxPrefVerCT() const { return m_txPrefVersion; }
    void SetTxPrefVerCT(const QString& text) { m_txPrefVersion = text; }
    bool GetSupportHierarchicalSync() const { return m_hierarchical; }
    void SetSupportHierarchicalSync(bool on) { m_hierarchical = on; }
    bool GetSharedMem() const { return m_sharedMem; }
    void SetSharedMem(bool on) { m_sharedMem = on; }
    /// 0: absent.
    std::uint32_t GetMaxMem() const { return m_maxMem; }
    void SetMaxMem(std::uint32_t value) { m_maxMem = value; }
    std::uint32_t GetMaxID() const { return m_maxId; }
    void SetMaxID(std::uint32_t value) { m_maxId = value; }
    QStringList& SyncTypes() { return m_syncTypes; }
    const QStringList& SyncTypes() const { return m_syncTypes; }
    void AddSyncType(const QString& type) { m_syncTypes.append(type); }

    /// The lists: null until made; create answers 0 made, 1 existed; delete 0 deleted, 1 none.
    enum List { kRx, kTx, kCTCap, kFilterRx, kFilterCap, kListCount };
    CXMLObjectArray* GetList(List list) const { return m_lists[list].get(); }
    int CreateList(List list);
    int DeleteList(List list);
    CXMLObjectArray* GetRxList() const { return GetList(kRx); }
    CXMLObjectArray* GetTxList() const { return GetList(kTx); }
    CXMLObjectArray* GetCTCapList() const { return GetList(kCTCap); }
    CXMLObjectArray* GetFilterCapList() const { return GetList(kFilterCap); }

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// The DevInf 1.2 parts only for version code 4.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version);

private:
    HRESULT parsePreference(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                            const QString& element, QString& type, QString& version);
    HRESULT parseMemory(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    HRESULT parseSyncCap(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    void writePreference(CByteStream& out, bool wbxml, const QString& element, std::uint8_t token,
                         const QString& type, const QString& version, HRESULT& result) const;
    void writeMemory(CByteStream& out, bool wbxml) const;

    QString m_sourceRef;
    QString m_displayName;
    std::int32_t m_maxGuidSize = 6;
    QString m_rxPrefType;
    QString m_rxPrefVersion;
    QString m_txPrefType;
    QString m_txPrefVersion;
    std::unique_ptr<CXMLObjectArray> m_lists[kListCount];
    bool m_hierarchical = false;
    bool m_sharedMem = false;
    std::uint32_t m_maxMem = 0;
    std::uint32_t m_maxId = 0;
    QStringList m_syncTypes;
};

} // namespace syncmodel
