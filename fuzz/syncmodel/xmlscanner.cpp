/*
 * Drives the XML and WBXML scanner with a reader that accepts nearly any token, then queries every
 * token found. The first pass scans the document in one call; the second uses a new reader and
 * stream and delivers it in two pieces.
 */
#include "syncmodel/xml/xmlparser.h"

#include <cstdlib>

using namespace syncmodel;

namespace {

/// A reader that knows every token of code pages 0 to 3 and takes any document as its kind.
class AnyReader : public CXMLParser
{
public:
    AnyReader()
    {
        // TokenToName gives this same name for the tokens 0x2D and 0x6D on code page 0.
        SetRootName(u"e2D"_qs);
        SetCodePage(0);
    }

    HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t codePage) override
    {
        // The mask drops the two high bits, so 0x03, 0x43, 0x83 and 0xC3 all count as global
        // tokens.
        if ((token & 0x3F) <= 4)
            return kGlobalToken;
        if (codePage < 0 || codePage > 3)
            return E_FAIL;
        *name = u"e"_qs + QString::number(token & 0x3F, 16).rightJustified(2, u'0').toUpper();
        // Bit 0x40 marks an element with content: 0x6D gives e2D as an element, 0x2D gives e2D as
        // an empty one.
        return (token & 0x40) ? kElementToken : kEmptyElementToken;
    }
    HRESULT BuildObjects() override { return S_OK; }
    HRESULT CheckRoot(std::uint8_t) override { return S_OK; }
};

// Content is requested at every index, not just at start tags, so the lookups must cope with any
// kind of token.
void readEverything(AnyReader& reader, CStreamHandler& stream)
{
    const CTagPtrArray& tags = reader.GetTokens();
    for (int i = 0; i < tags.GetSize(); ++i) {
        QString text;
        CByteStream bytes;
        tags.GetContentText(i, &stream, &text, kUtf8CodePage);
        tags.GetContentBytes(i, &stream, &bytes);
        tags.FindTag(tags.GetAt(i)->GetName(), kStartTag, i, tags.GetAt(i)->GetMatchIndex());
    }
}

} // namespace

/// A document scanned whole, then again in two pieces split where its first byte says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray document(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    {
        AnyReader reader;
        CStreamHandler stream{CByteStream(document)};
        reader.SetStreamHandler(&stream);
        const HRESULT result = reader.ParseStream(false, false, data[0] & 1);
        if (result != S_OK && result != kScanIncomplete && result != E_FAIL
            && result != E_UNEXPECTED)
            std::abort();
        readEverything(reader, stream);
    }
    {
        // The extra one lets the split fall at either end, leaving one piece empty. With 10 bytes
        // and a first byte of 25, 25 % 11 = 3 gives pieces of 3 and 7.
        const qsizetype split = document.isEmpty() ? 0 : data[0] % (document.size() + 1);
        AnyReader reader;
        CStreamHandler stream;
        reader.SetStreamHandler(&stream);
        stream.AppendInput(std::make_unique<CByteStream>(document.left(split)));
        reader.ParseStream(false, false, false);
        stream.AppendInput(std::make_unique<CByteStream>(document.mid(split)));
        reader.ParseStream(false, true, false);
        readEverything(reader, stream);
    }
    return 0;
}
