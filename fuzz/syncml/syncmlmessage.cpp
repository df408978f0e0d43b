#include "syncml/parser/smlparser.h"

#include <algorithm>
#include <memory>

using namespace syncml;

namespace {

/// Every object written back in both encodings, as the engine would answer with them.
void writeAll(CXMLObjectArray& objects, CSMLParser& parser)
{
    const CProtocolMode version(kSyncML12);
    for (int i = 0; i < objects.GetSize(); ++i) {
        objects.GetAt(i)->Write(false, &parser, &version);
        objects.GetAt(i)->Write(true, &parser, &version);
    }
}

struct Reading
{
    CStreamHandler stream;
    CSMLParser parser{&stream};
    CXMLObjectArray objects;

    Reading() { parser.SetObjectArray(&objects); }

    void feed(const std::uint8_t* data, std::size_t size, bool resume)
    {
        stream.AppendInput(std::make_unique<CByteStream>(data, int(size)));
        parser.ParseStream(resume, resume, false);
    }
};

} // namespace

/// A message read whole, then in portions whose size its first byte gives; what was read is
/// written back, and a second message behind the first is read after the first is discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t portion = data[0] % 32 + 1;
    ++data;
    --size;

    Reading whole;
    whole.feed(data, size, false);
    writeAll(whole.objects, whole.parser);
    if (whole.parser.GetCompleteMessageCount() > 0) {
        whole.parser.DiscardFirstMessage();
        whole.parser.BuildObjects();
    }

    Reading pieces;
    for (std::size_t at = 0; at < size; at += portion)
        pieces.feed(data + at, std::min(portion, size - at), at > 0);
    writeAll(pieces.objects, pieces.parser);
    return 0;
}
