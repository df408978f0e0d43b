/*
 * Extends the content type and version pair with two text lists, which callers fill through
 * mutable references or Parse appends to.
 */
#pragma once

#include "syncmodel/devinf/rxtxobject.h"

#include "platform/export.h"

#include <QStringList>

namespace syncmodel {

/// A "FilterCap" entry of a DevInf 1.2 data store.
class KAVREL_EXPORT CFilterCapObject : public CRXTXObject
{
public:
    CFilterCapObject()
        : CRXTXObject(u"FilterCap"_qs)
    {}

    QStringList& FilterKeywords() { return m_keywords; }
    const QStringList& FilterKeywords() const { return m_keywords; }
    QStringList& PropNames() { return m_propNames; }
    const QStringList& PropNames() const { return m_propNames; }

    // Replaces the base parse, which accepts Rx or Tx only. The four-argument WriteElement below
    // hides the base's three-argument one, which would leave out both lists.
    HRESULT Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end) override;
    /// DevInf 1.2 only: E_FAIL for another version.
    HRESULT WriteElement(CByteStream* out, bool wbxml, CXMLParser* parser,
                         const CProtocolMode* version);

private:
    QStringList m_keywords;
    QStringList m_propNames;
};

} // namespace syncmodel
