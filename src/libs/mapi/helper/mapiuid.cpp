#include "mapi/helper/mapiuid.h"

namespace mapi {

namespace {

/// The bytes that the digits spell; empty at the first character that is no digit.
syncmodel::CByteStream bytesOfHex(const QString& digits)
{
    syncmodel::CByteStream bytes;
    bytes.SetHexString(digits);
    return bytes;
}

} // namespace

HRESULT CMapiUID::Parse(const QString& text)
{
    if (text.isEmpty())
        return E_FAIL;
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0) {
        m_EntryID = bytesOfHex(text);
        return S_FALSE;
    }
    m_EntryID = bytesOfHex(text.left(dash));
    m_OccurrenceKey = text.mid(dash + 1);
    return S_OK;
}

HRESULT CMapiUID::Format(QString& text) const
{
    if (m_EntryID.IsEmpty())
        return E_FAIL;
    text = m_EntryID.GetHexString();
    if (!m_OccurrenceKey.isEmpty())
        text += u'-' + m_OccurrenceKey;
    return S_OK;
}

} // namespace mapi
