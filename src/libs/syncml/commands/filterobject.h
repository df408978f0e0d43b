#pragma once

#include "syncml/objects/cmdobject.h"
#include "syncml/objects/itemobject.h"

#include "platform/export.h"

#include <QString>

#include <memory>

namespace syncml {

/// A Filter of SyncML 1.2: FilterType and the Items of its Field and Record elements. A Field
/// Item whose Meta names a device information type gets the Property elements of its Data as
/// its property list. Each Item is written in a Field or Record element of its own.
class KAVREL_EXPORT CSMLFilterObject : public CSMLCmdObject
{
public:
    CSMLFilterObject();
    ~CSMLFilterObject() override;

    /// 0, 1 with a dropped Item, E_FAIL without the Filter tags.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// 0, or E_FAIL for an empty Filter of SyncML 1.2.
    HRESULT WriteContent(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version) override;

    const QString& GetFilterType() const { return m_filterType; }
    void SetFilterType(const QString& type) { m_filterType = type; }
    CSMLItemObjectArray* GetFieldItems() const { return m_fieldItems.get(); }
    CSMLItemObjectArray* GetRecordItems() const { return m_recordItems.get(); }
    int DeleteFieldItems();
    int DeleteRecordItems();

private:
    HRESULT parseGroup(CTagPtrArray* tags, CStreamHandler* source, int start, int end,
                       const QString& element, std::unique_ptr<CSMLItemObjectArray>& items,
                       bool readProperties);

    QString m_filterType;
    std::unique_ptr<CSMLItemObjectArray> m_fieldItems;
    std::unique_ptr<CSMLItemObjectArray> m_recordItems;
};

} // namespace syncml
