/*
 * Wraps a LogML document in a single EncLogML element and takes it out again. Encode scrambles the
 * document and writes the token, an opaque item and the end token; Parse runs ScrambleBytes once
 * more over the stored bytes, relying on the second pass to undo the first.
 */
#include "logml/enclogobject.h"

#include "logml/elementwriter.h"
#include "logml/logtypes.h"

#include "syncmodel/bytes/scramblebytes.h"
#include "syncmodel/xml/tagptrarray.h"

namespace logml {

using namespace syncmodel;

int CEncLogObject::Encode(bool, CXMLParser*)
{
    // ScrambleBytes works in place, so it gets a copy and m_data stays in the clear.
    CByteStream scrambled = m_data;
    ScrambleBytes(scrambled.GetData(), std::uint32_t(scrambled.GetLength()));
    CByteStream bytes;
    bytes.AppendByte(kTokenEncLogML | kWbxmlContent);
    AppendOpaque(bytes, scrambled);
    bytes.AppendByte(kWbxmlEnd);
    return SetOutput(std::move(bytes));
}

HRESULT CEncLogObject::Parse(CTagPtrArray* tags, CStreamHandler* source, int start, int end)
{
    if (!tags || !source)
        return E_FAIL;
    const int index = tags->FindTag(u"EncLogML"_qs, kStartTag, start, end);
    CByteStream content;
    if (index < 0 || failed(tags->GetContentBytes(index, source, &content)))
        return E_FAIL;
    ScrambleBytes(content.GetData(), std::uint32_t(content.GetLength()));
    m_data = std::move(content);
    return S_OK;
}

} // namespace logml
