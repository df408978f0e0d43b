#pragma once

#include "logml/logtypes.h"

#include "platform/export.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include <QString>

#include <cstdint>

namespace logml {

/// One element of a sync log: an information, a record that changed, a warning, a debug or
/// timing text, a component version, the name the log is listed under. The progress sink fills
/// one from each LogEx call; the reader fills one from each element of a LogML document.
class KAVREL_EXPORT CLogObject : public syncmodel::CXMLObject
{
public:
    CLogObject() = default;

    CLogObject& SetType(std::int16_t type)
    {
        m_nType = type;
        return *this;
    }

    /// The key that orders records by data type, date and name. A bookmark's is made anew
    /// each time; another element keeps a key it has. Answers 0.
    int ComputeSortKey(std::int32_t dataType);
    /// -1 when `other` sorts before this element, 1 after, 0 alike; an element without a key
    /// sorts after every one with a key.
    int CompareSortKey(const CLogObject& other) const;
    /// Puts back the CDATA marks that the text form of a log stores escaped.
    void UnescapeCData();

    /// The element as WBXML (`binary`) or as XML text, kept as the object's output: the number
    /// of bytes. An element of a type without an element of its own becomes an `Inf`.
    int Encode(bool binary, syncmodel::CXMLParser* parser);
    /// Fills the element from its children in the tags [start, end]; the element's type must
    /// be set first. Answers 0.
    syncmodel::HRESULT Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source,
                             int start, int end) override;

    std::int16_t m_nType = kLogInf;
    std::int32_t m_nValue1 = 0;
    std::int32_t m_nValue2 = 0;
    std::int32_t m_nValue3 = 0;
    QString m_strTitle;
    QString m_strText1;
    QString m_strText2;
    std::int16_t m_nBookmarkKind = 0;
    bool m_bSortKeyValid = false;
    QString m_strSortKey;
};

/// Puts back what `WrapLogCData` escaped.
KAVREL_EXPORT void UnescapeLogCData(QString& text);

/// The text framed as CDATA, with the marks that would end or open a section inside it
/// escaped; an empty text stays empty.
KAVREL_EXPORT QString WrapLogCData(const QString& text);

} // namespace logml
