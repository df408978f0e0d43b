#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <memory>

namespace syncmodel {

/// The root of a device-information document ("DevInf" 1.0, 1.1 or 1.2): the device's texts
/// and flags, its data stores, its DevInf 1.1 capabilities and its extensions.
class KAVREL_EXPORT CSMLDeviceObject : public CXMLObject
{
public:
    CSMLDeviceObject();
    ~CSMLDeviceObject() override;

    enum Text { kMan, kMod, kOEM, kFwV, kSwV, kHwV, kDevID, kDevTyp, kVerDTD, kTextCount };
    const QString& GetText(Text field) const { return m_texts[field]; }
    void SetText(Text field, const QString& text) { m_texts[field] = text; }
    const QString& GetMan() const { return GetText(kMan); }
    const QString& GetDevID() const { return GetText(kDevID); }
    const QString& GetVerDTD() const { return GetText(kVerDTD); }
    bool GetUTC() const { return m_utc; }
    void SetUTC(bool on) { m_utc = on; }
    bool GetSupportNumberOfChanges() const { return m_numberOfChanges; }
    void SetSupportNumberOfChanges(bool on) { m_numberOfChanges = on; }
    bool GetSupportLargeObjs() const { return m_largeObjects; }
    void SetSupportLargeObjs(bool on) { m_largeObjects = on; }

    /// The lists: null until made; create answers 0 made, 1 existed; delete 0 deleted, 1 none.
    enum List { kDataStores, kCTCaps, kExts, kListCount };
    CXMLObjectArray* GetList(List list) const { return m_lists[list].get(); }
    int CreateList(List list);
    int DeleteList(List list);
    CXMLObjectArray* GetDataStores() const { return GetList(kDataStores); }
    CXMLObjectArray* GetCTCaps() const { return GetList(kCTCaps); }
    CXMLObjectArray* GetExts() const { return GetList(kExts); }

    /// Reads the document whose tags these are: 0, 1 when VerDTD, DevID, DevTyp or every data
    /// store is missing, E_FAIL without the DevInf element.
    HRESULT ParseDevInf(CTagPtrArray* tags, CStreamHandler* source);
    /// The whole document, in WBXML with its own header.
    int Write(bool wbxml, CXMLParser* parser, const CProtocolMode* version) override;
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

private:
    template<typename Child>
    HRESULT parseChildren(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                          const QString& element, List list);

    QString m_texts[kTextCount];
    bool m_utc = false;
    bool m_numberOfChanges = false;
    bool m_largeObjects = false;
    std::unique_ptr<CXMLObjectArray> m_lists[kListCount];
};

} // namespace syncmodel
