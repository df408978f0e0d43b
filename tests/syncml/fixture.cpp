/*
 * Moves test data both ways: feed appends bytes to a Reading's stream and scans them, while
 * written and content turn an object back into bytes. Both writers share one parser that lives as
 * long as the process and is separate from the parser of any Reading.
 */
#include "fixture.h"

namespace syncml::test {

HRESULT Reading::feed(const QByteArray& bytes, bool resume)
{
    stream.AppendInput(std::make_unique<CByteStream>(bytes));
    return parser.ParseStream(resume, resume, false);
}

namespace {

// The stream is declared first because the parser is built on its address, and statics are
// destroyed in reverse order.
CSMLParser& writingParser()
{
    static CStreamHandler stream;
    static CSMLParser parser(&stream);
    return parser;
}

} // namespace

QByteArray written(CXMLObject& object, bool wbxml, std::int16_t version)
{
    const CProtocolMode mode(version);
    if (object.Write(wbxml, &writingParser(), &mode) <= 0)
        return {};
    CByteStream out;
    object.GetOutput(out);
    return out.bytes();
}

QByteArray content(CXMLObject& object, bool wbxml, std::int16_t version, HRESULT* result)
{
    const CProtocolMode mode(version);
    CByteStream out;
    const HRESULT written = object.WriteContent(&out, wbxml, &writingParser(), &mode);
    if (result)
        *result = written;
    return out.bytes();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace syncml::test
