// Scanning a SyncML message of 1 to 8 MB, as XML and as WBXML, and pairing its tags: both
// should grow with the bytes and the tags, not faster.

#include "syncmodel/xml/xmlparser.h"

#include <benchmark/benchmark.h>

using namespace syncmodel;

namespace {

// Writes the same kind of message, a row of Add commands with a card in each, as text XML and as
// WBXML, and times CXMLParser over it. MessageReader supplies what the parser asks of a derived
// class: names for the WBXML tokens, the check of the root, and a BuildObjects that does nothing,
// so that no command objects are built. scan() parses from the start in every iteration, while
// pairTags() parses once and then repeats the pairing on the reader's tags.
constexpr std::uint8_t kSyncML = 0x2D, kSyncBody = 0x2B, kAdd = 0x05, kItem = 0x14, kCmdID = 0x0B,
                       kData = 0x0F, kLocURI = 0x17, kSource = 0x27;

// Takes the token without its flag bits; null means a tag that these messages do not use, which
// TokenToName turns into a failure.
const char* nameOf(std::uint8_t token)
{
    switch (token) {
    case kSyncML:
        return "SyncML";
    case kSyncBody:
        return "SyncBody";
    case kAdd:
        return "Add";
    case kItem:
        return "Item";
    case kCmdID:
        return "CmdID";
    case kData:
        return "Data";
    case kLocURI:
        return "LocURI";
    case kSource:
        return "Source";
    default:
        return nullptr;
    }
}

class MessageReader : public CXMLParser
{
public:
    MessageReader()
    {
        SetRootName(u"SyncML"_qs);
        SetCodePage(0);
    }
    // The low six bits tell the tag and 0x40 says that it has content: 0x6D is SyncML with
    // content, 0x2D an empty SyncML. WBXML's global tokens have 0 to 4 in the low bits whatever
    // the upper two are, so opaque data, 0xC3, gives 3 and is sorted out before any name is looked
    // up.
    HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t) override
    {
        if ((token & 0x3F) <= 4)
            return kGlobalToken;
        const char* known = nameOf(token & 0x3F);
        if (!known)
            return E_FAIL;
        *name = QString::fromLatin1(known);
        return (token & 0x40) ? kElementToken : kEmptyElementToken;
    }
    HRESULT BuildObjects() override { return S_OK; }
    // Compares the whole byte, so 0x2D passes and 0x6D, with the content bit, does not.
    HRESULT CheckRoot(std::uint8_t token) override { return token == kSyncML ? S_OK : E_FAIL; }
};

const QString kCard = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\nTEL;CELL:+441234567\r\n"
                      u"EMAIL:john@example.org\r\nEND:VCARD\r\n"_qs;

/// A message of Add commands that together take about `bytes` bytes.
CByteStream makeXml(std::int64_t bytes)
{
    CByteStream out;
    out.AppendString(u"<SyncML><SyncBody>"_qs, kAnsiCodePage);
    // The length is checked before each Add, so the last one and the closing tags may take the
    // message a little past `bytes`.
    for (int id = 1; out.GetLength() < bytes; ++id) {
        out.AppendString(u"<Add>"_qs, kAnsiCodePage);
        WriteTextElement(out, QString::number(id), u"CmdID"_qs);
        out.AppendString(u"<Item><Source>"_qs, kAnsiCodePage);
        WriteTextElement(out, QString::number(id), u"LocURI"_qs);
        out.AppendString(u"</Source>"_qs, kAnsiCodePage);
        WriteTextElement(out, u"<![CDATA["_qs + kCard + u"]]>"_qs, u"Data"_qs);
        out.AppendString(u"</Item></Add>"_qs, kAnsiCodePage);
    }
    out.AppendString(u"</SyncBody></SyncML>"_qs, kAnsiCodePage);
    return out;
}

// Tags take one byte here, so a message of the same size holds more Adds than the XML one and the
// `tags` counters of the two differ.
CByteStream makeWbxml(std::int64_t bytes)
{
    // The length is given because the header ends in a zero byte, which would otherwise be taken
    // for the end of the string and lost.
    CByteStream out(QByteArray("\x02\x9F\x53\x6A\x00", 5));
    out.AppendByte(WbxmlTagByte(kSyncML, true, false));
    out.AppendByte(WbxmlTagByte(kSyncBody, true, false));
    constexpr std::uint8_t kEnd = 0x01;
    for (int id = 1; out.GetLength() < bytes; ++id) {
        out.AppendByte(WbxmlTagByte(kAdd, true, false));
        WriteWbxmlTextElement(out, QString::number(id), kCmdID);
        out.AppendByte(WbxmlTagByte(kItem, true, false));
        out.AppendByte(WbxmlTagByte(kSource, true, false));
        WriteWbxmlTextElement(out, QString::number(id), kLocURI);
        out.AppendByte(kEnd);
        out.AppendByte(WbxmlTagByte(kData, true, false));
        // Opaque data carries its length, so the bytes of the card are not read as tokens.
        AppendWbxmlOpaqueText(out, kCard);
        // These close Data, Item and Add, in that order; with one too few, the next Add would be
        // nested in this one.
        out.AppendByte(kEnd);
        out.AppendByte(kEnd);
        out.AppendByte(kEnd);
    }
    out.AppendByte(kEnd);
    out.AppendByte(kEnd);
    return out;
}

void scan(benchmark::State& state, CByteStream (*make)(std::int64_t))
{
    const CByteStream message = make(state.range() * 1024 * 1024);
    std::int64_t tags = 0;
    for (auto _ : state) {
        // A new reader and stream let every parse begin at the first byte; making them is part of
        // the time.
        MessageReader reader;
        CStreamHandler stream{message};
        reader.SetStreamHandler(&stream);
        if (reader.ParseStream(false, false, false) != S_OK)
            state.SkipWithError("the message did not complete");
        // Taken here because the reader goes with the iteration.
        tags = reader.GetTokens().GetSize();
    }
    state.SetBytesProcessed(state.iterations() * message.GetLength());
    state.counters["tags"] = double(tags);
}

void scanXml(benchmark::State& state)
{
    scan(state, makeXml);
}

void scanWbxml(benchmark::State& state)
{
    scan(state, makeWbxml);
}

/// Pairing alone, on the tags of a message scanned once.
void pairTags(benchmark::State& state)
{
    const CByteStream message = makeXml(state.range() * 1024 * 1024);
    MessageReader reader;
    CStreamHandler stream{message};
    reader.SetStreamHandler(&stream);
    reader.ParseStream(false, false, false);
    // This is the reader's own array, so the reader has to outlive the loop, and each iteration
    // pairs the same tags again.
    CTagPtrArray& tags = reader.GetTokens();
    for (auto _ : state)
        tags.PairTagsByLevel({});
    state.SetItemsProcessed(state.iterations() * tags.GetSize());
}

} // namespace

// The arguments are megabytes: 8 asks for 8,388,608 bytes.
BENCHMARK(scanXml)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(scanWbxml)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(pairTags)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
