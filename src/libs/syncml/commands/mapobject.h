#pragma once

#include "syncml/objects/credmetaobject.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// The Target and Source LocURI and LocName that Map and MapItem share.
struct KAVREL_EXPORT CSMLAddressPair
{
    QString targetUri;
    QString targetName;
    QString sourceUri;
    QString sourceName;
};

/// One identifier mapping: the receiver's identifier (Target) and the sender's (Source).
class KAVREL_EXPORT CSMLMapItemObject : public CXMLObject
{
public:
    CSMLMapItemObject();

    /// 0, 1 when a Target or Source lacks its LocURI, E_FAIL without the MapItem tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target or Source was left out, E_FAIL with all four texts empty.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetTargetLocURI() const { return m_address.targetUri; }
    void SetTargetLocURI(const QString& text) { m_address.targetUri = text; }
    const QString& GetTargetLocName() const { return m_address.targetName; }
    void SetTargetLocName(const QString& text) { m_address.targetName = text; }
    const QString& GetSourceLocURI() const { return m_address.sourceUri; }
    void SetSourceLocURI(const QString& text) { m_address.sourceUri = text; }
    const QString& GetSourceLocName() const { return m_address.sourceName; }
    void SetSourceLocName(const QString& text) { m_address.sourceName = text; }

private:
    CSMLAddressPair m_address;
};

/// A Map: the databases (Target, Source) and the MapItems. Written in the order CmdID, Target,
/// Source, Cred, Meta, MapItem…
class KAVREL_EXPORT CSMLMapObject : public CSMLCredMetaObject
{
public:
    CSMLMapObject();
    ~CSMLMapObject() override;

    /// 0, 1 without Target, Source or MapItem or with a dropped MapItem, E_FAIL without the Map
    /// tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, 1 when Target or Source was left out, E_FAIL for an empty Map.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetTargetLocURI() const { return m_address.targetUri; }
    void SetTargetLocURI(const QString& text) { m_address.targetUri = text; }
    const QString& GetTargetLocName() const { return m_address.targetName; }
    void SetTargetLocName(const QString& text) { m_address.targetName = text; }
    const QString& GetSourceLocURI() const { return m_address.sourceUri; }
    void SetSourceLocURI(const QString& text) { m_address.sourceUri = text; }
    const QString& GetSourceLocName() const { return m_address.sourceName; }
    void SetSourceLocName(const QString& text) { m_address.sourceName = text; }

    /// Of `CSMLMapItemObject`; null until made.
    CXMLObjectArray* GetMapItems() const { return m_mapItems.get(); }
    int CreateMapItems();
    int DeleteMapItems();

private:
    CSMLAddressPair m_address;
    std::unique_ptr<CXMLObjectArray> m_mapItems;
};

} // namespace syncml
