/*
 * Describes one parameter of a property as three texts and a value list, filled by setters or by
 * Parse and emitted by WriteElement. CPropertyObject keeps these in its parameter list and casts
 * entries back to this type to write them.
 */
#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QStringList>

namespace syncmodel {

/// A "PropParam" of a DevInf 1.2 property.
class KAVREL_EXPORT CPropParamObject : public CXMLObject
{
public:
    CPropParamObject() { SetName(u"PropParam"_qs); }

    const QString& GetParamName() const { return m_paramName; }
    void SetParamName(const QString& name) { m_paramName = name; }
    const QString& GetDataType() const { return m_dataType; }
    void SetDataType(const QString& type) { m_dataType = type; }
    // A live reference: changes made through it go straight into the next WriteElement.
    QStringList& ValEnum() { return m_valEnum; }
    const QStringList& ValEnum() const { return m_valEnum; }
    void AddValEnum(const QString& value) { m_valEnum.append(value); }
    const QString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    // Takes a version so that the property can pass its own along; the value is ignored.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version);

private:
    QString m_paramName;
    QString m_dataType;
    QStringList m_valEnum;
    QString m_displayName;
};

} // namespace syncmodel
