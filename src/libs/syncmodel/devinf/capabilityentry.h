#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QStringList>

namespace syncmodel {

/// What a property name and a parameter name of the flat DevInf 1.0 and 1.1 capabilities share:
/// their values, or their data type and size, and a display name.
class KAVREL_EXPORT CCapabilityEntry : public CXMLObject
{
public:
    QStringList& ValEnum() { return m_valEnum; }
    const QStringList& ValEnum() const { return m_valEnum; }
    void AddValEnum(const QString& value) { m_valEnum.append(value); }
    const QString& GetDataType() const { return m_dataType; }
    void SetDataType(const QString& type) { m_dataType = type; }
    /// 0: absent.
    std::uint32_t GetSize() const { return m_size; }
    void SetSize(std::uint32_t size) { m_size = size; }
    const QString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }

protected:
    /// The name element's content, every value of the range, data type and size only when there
    /// is no value, and the display name. E_FAIL without the name element.
    HRESULT parseNamed(const QString& element, QString& name, CTagPtrArray* tags,
                       CStreamHandler* source, int start, int end);
    /// The name element (1 when empty), the values or data type and size, the display name.
    HRESULT writeNamed(const QString& element, const QString& name, CByteStream& out, bool wbxml,
                       CXMLParser* parser) const;

private:
    QStringList m_valEnum;
    QString m_dataType;
    std::uint32_t m_size = 0;
    QString m_displayName;
};

} // namespace syncmodel
