#pragma once

#include "syncml/objects/metaobject.h"

#include "syncmodel/devinf/smldeviceobject.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace syncml {

/// One Item of a command: Target and Source (LocURI, LocName), the parent folders of SyncML 1.2,
/// a Meta, the MoreData mark of a large object, and the Data: a text, bytes, a device
/// information document or a pair of anchors. Written in the order Target, TargetParent,
/// Source, SourceParent, Meta, MoreData, Data.
class KAVREL_EXPORT CSMLItemObject : public CXMLObject
{
public:
    /// The data-type tag of an Item that the phone data application has not taken yet.
    static constexpr std::int16_t kNotTaken = 8;

    CSMLItemObject();
    ~CSMLItemObject() override;

    /// 0, 1 when a Target or Source lacks its LocURI, E_FAIL without the Item tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target or Source was left out for lack of a LocURI, E_FAIL for an Item with
    /// nothing to write.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    std::int16_t GetDataTypeTag() const { return m_dataTypeTag; }
    void SetDataTypeTag(std::int16_t tag) { m_dataTypeTag = tag; }
    bool GetMoreData() const { return m_moreData; }
    void SetMoreData(bool moreData) { m_moreData = moreData; }
    const QString& GetTargetLocURI() const { return m_targetUri; }
    void SetTargetLocURI(const QString& uri) { m_targetUri = uri; }
    const QString& GetTargetLocName() const { return m_targetName; }
    void SetTargetLocName(const QString& name) { m_targetName = name; }
    const QString& GetSourceLocURI() const { return m_sourceUri; }
    void SetSourceLocURI(const QString& uri) { m_sourceUri = uri; }
    const QString& GetSourceLocName() const { return m_sourceName; }
    void SetSourceLocName(const QString& name) { m_sourceName = name; }
    const QString& GetTargetParentLocURI() const { return m_targetParentUri; }
    void SetTargetParentLocURI(const QString& uri) { m_targetParentUri = uri; }
    const QString& GetSourceParentLocURI() const { return m_sourceParentUri; }
    void SetSourceParentLocURI(const QString& uri) { m_sourceParentUri = uri; }
    const QString& GetDataText() const { return m_dataText; }
    void SetDataText(const QString& text) { m_dataText = text; }
    void SetNewRecordMark(bool mark) { m_newRecord = mark; }
    /// Set when the TargetParent is a folder added in this synchronisation whose phone
    /// identifier is not known yet.
    bool GetParentPendingMark() const { return m_parentPending; }
    void SetParentPendingMark(bool mark) { m_parentPending = mark; }

    void SetData(const CByteStream& bytes) { m_dataBytes = bytes; }
    /// The Data bytes, to read or fill in place.
    CByteStream* GetDataStream() { return &m_dataBytes; }
    const CByteStream& GetData() const { return m_dataBytes; }
    void ClearData() { m_dataBytes.Clear(); }

    CSMLMetaObject* GetMeta() const { return m_meta.get(); }
    /// 0 made, 1 one existed.
    int CreateMeta();
    void DeleteMeta() { m_meta.reset(); }
    syncmodel::CSMLDeviceObject* GetDevInf() const { return m_devInf.get(); }
    int CreateDevInf();
    void DeleteDevInf() { m_devInf.reset(); }
    MetAnchorObject* GetAnchor() const { return m_anchor.get(); }
    int CreateAnchor();
    /// The Property elements of a Filter's Field Item (`syncmodel::CPropertyObject`).
    CXMLObjectArray* GetPropertyList() const { return m_properties.get(); }
    int CreatePropertyList();
    void DeletePropertyList() { m_properties.reset(); }

private:
    HRESULT parseData(CTagPtrArray* tags, CStreamHandler* source, int start, int end);
    bool hasSomethingToWrite() const;
    void writeParent(CByteStream& out, bool wbxml, const QString& element, std::uint8_t token,
                     const QString& uri, const CProtocolMode* version) const;
    void writeData(CByteStream& out, bool wbxml, CXMLParser* parser, const CProtocolMode* version);
    void writeAnchorData(CByteStream& out, bool wbxml) const;

    std::int16_t m_dataTypeTag = kNotTaken;
    bool m_moreData = false;
    QString m_targetUri;
    QString m_targetName;
    QString m_sourceUri;
    QString m_sourceName;
    QString m_dataText;
    bool m_newRecord = false;
    bool m_parentPending = false;
    QString m_targetParentUri;
    QString m_sourceParentUri;
    CByteStream m_dataBytes;
    std::unique_ptr<syncmodel::CSMLDeviceObject> m_devInf;
    std::unique_ptr<CSMLMetaObject> m_meta;
    std::unique_ptr<MetAnchorObject> m_anchor;
    std::unique_ptr<CXMLObjectArray> m_properties;
};

/// The Items of one command, owned, in document order.
class KAVREL_EXPORT CSMLItemObjectArray : public syncmodel::COwnedArray<CSMLItemObject>
{
public:
    void DeleteAllElements() { DeleteAll(); }
};

/// Told each Item read, with the range of its element.
using ItemReader = std::function<void(CSMLItemObject& item, int start, int end)>;

/// Reads every Item child of [start, end] into `items` (replaced): 0, or 1 when there was no
/// Item (the list is then deleted) or one was dropped.
KAVREL_EXPORT HRESULT ParseItems(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                                 std::unique_ptr<CSMLItemObjectArray>& items,
                                 const ItemReader& afterEach = {});
/// Appends the output of every Item that writes: true when one did.
KAVREL_EXPORT bool AppendItems(CByteStream& out, CSMLItemObjectArray* items, bool wbxml,
                               CXMLParser* parser, const CProtocolMode* version);

} // namespace syncml
