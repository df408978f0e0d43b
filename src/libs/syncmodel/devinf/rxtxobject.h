#pragma once

#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

namespace syncmodel {

/// A content type and its version: an "Rx" or "Tx" entry of a data store, and the base of the
/// entries that add to them.
class KAVREL_EXPORT CRXTXObject : public CXMLObject
{
public:
    CRXTXObject() = default;
    explicit CRXTXObject(const QString& name) { SetName(name); }

    const QString& GetCTType() const { return m_ctType; }
    void SetCTType(const QString& type) { m_ctType = type; }
    const QString& GetVerCT() const { return m_verCT; }
    void SetVerCT(const QString& version) { m_verCT = version; }

    /// Needs "Rx" or "Tx" start and end tags; the name becomes the one found.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// The element with both texts, also when empty: 1 when both are, E_FAIL without an output,
    /// a parser or a name.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser);

protected:
    /// CTType and VerCT among the children of the range; 1 when one is missing.
    HRESULT parseTypeAndVersion(CTagPtrArray* tags, CStreamHandler* source, int start, int end);

private:
    QString m_ctType;
    QString m_verCT;
};

/// A "Filter-Rx" entry.
class KAVREL_EXPORT CFilterRxObject : public CRXTXObject
{
public:
    CFilterRxObject()
        : CRXTXObject(u"Filter-Rx"_qs)
    {}

    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
};

} // namespace syncmodel
