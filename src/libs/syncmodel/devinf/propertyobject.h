/*
 * Holds one property's description as plain values plus an owned, optional list of parameters.
 * Callers either fill it through the setters and CreatePropParams or let Parse do it, then call
 * WriteElement.
 */
#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QStringList>

#include <memory>

namespace syncmodel {

/// A "Property" of a DevInf 1.2 content-type capability.
class KAVREL_EXPORT CPropertyObject : public CXMLObject
{
public:
    CPropertyObject() { SetName(u"Property"_qs); }

    const QString& GetPropName() const { return m_propName; }
    void SetPropName(const QString& name) { m_propName = name; }
    const QString& GetDataType() const { return m_dataType; }
    void SetDataType(const QString& type) { m_dataType = type; }
    /// −1: absent.
    std::int32_t GetMaxOccur() const { return m_maxOccur; }
    void SetMaxOccur(std::int32_t value) { m_maxOccur = value; }
    std::int32_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(std::int32_t value) { m_maxSize = value; }
    bool GetNoTruncate() const { return m_noTruncate; }
    void SetNoTruncate(bool on) { m_noTruncate = on; }
    // Hands out the list itself, so edits through the reference change what WriteElement emits.
    QStringList& ValEnum() { return m_valEnum; }
    const QStringList& ValEnum() const { return m_valEnum; }
    void AddValEnum(const QString& value) { m_valEnum.append(value); }
    const QString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }

    /// The PropParam entries: null until made.
    CXMLObjectArray* GetPropParams() const { return m_propParams.get(); }
    /// 0 made, 1 existed.
    int CreatePropParams();

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    // Not an override: it is called on the concrete type. The version is only passed on to the
    // parameters.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version);

private:
    QString m_propName;
    QString m_dataType;
    std::int32_t m_maxOccur = -1;
    // As with m_maxOccur, any negative value means absent and is left out when writing.
    std::int32_t m_maxSize = -1;
    bool m_noTruncate = false;
    QStringList m_valEnum;
    QString m_displayName;
    // Owns the entries; the pointer from GetPropParams is valid only while this list lives. The
    // unique_ptr also makes the class non-copyable.
    std::unique_ptr<CXMLObjectArray> m_propParams;
};

} // namespace syncmodel
