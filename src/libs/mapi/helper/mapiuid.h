#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/vobject/ownedarray.h"

#include "mapi/api/codes.h"

#include <QString>

namespace mapi {

/// The UID text of an Outlook item: its entry identifier in upper-case hexadecimal, and for one
/// occurrence of a recurring item "-" and the occurrence key.
class CMapiUID
{
public:
    CMapiUID() = default;
    virtual ~CMapiUID() = default;

    /// E_FAIL for an empty text; 1 for a text without "-" (the key stays), else 0. Identifier
    /// digits that are not hexadecimal leave the identifier empty.
    HRESULT Parse(const QString& text);
    /// E_FAIL (and `text` untouched) without identifier bytes.
    HRESULT Format(QString& text) const;

    syncmodel::CByteStream m_EntryID;
    QString m_OccurrenceKey;
};

using CMapiUIDPtrArray = syncmodel::COwnedArray<CMapiUID>;

} // namespace mapi
