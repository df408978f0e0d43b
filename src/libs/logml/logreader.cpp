#include "logml/logreader.h"

#include "logml/lmlencparser.h"
#include "logml/lmlparser.h"
#include "logml/logobjectptrarray.h"

#include "syncmodel/xml/streamhandler.h"

namespace logml {

using namespace syncmodel;

namespace {

/// Whether the bytes are WBXML, whose first byte is its version, rather than XML text.
bool isBinary(const CByteStream& bytes)
{
    constexpr char kLastWbxmlVersion = 0x03;
    return !bytes.bytes().isEmpty() && bytes.bytes().front() <= kLastWbxmlVersion;
}

/// The LogML document inside the wrapper, or the bytes themselves when they have none.
CByteStream innerDocument(const CByteStream& bytes)
{
    // A text without the wrapper's name has no wrapper, and tokenising it twice costs more than
    // the document's own reading.
    if (!isBinary(bytes) && !bytes.bytes().contains("EncLogML"))
        return bytes;
    CStreamHandler source(bytes);
    CLMLEncParser wrapper(&source);
    // A wrapper cut short still gives its document when its element is whole.
    wrapper.ParseStream(false, false, false);
    if (!wrapper.GetEncodedLog())
        wrapper.FindEncodedLog();
    return wrapper.GetEncodedLog() ? wrapper.GetEncodedLog()->m_data : bytes;
}

} // namespace

HRESULT ReadLog(const QByteArray& bytes, CLogObjectPtrArray& target, LogReading* reading,
                const platform::ResourceModule* language)
{
    CStreamHandler source(innerDocument(CByteStream(bytes)));
    CLMLParser parser(&source);
    parser.m_pTarget = &target;
    parser.SetLanguage(language);
    parser.ParseStream(false, false, false);
    // A document cut before its end was scanned but not built.
    const HRESULT result = parser.IsBuilt() ? parser.GetBuildResult() : parser.BuildObjects();
    if (reading) {
        reading->error = parser.m_strError;
        reading->headerTime = parser.GetHeaderTime();
    }
    return result;
}

} // namespace logml
