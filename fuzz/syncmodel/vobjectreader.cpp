#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

/// Any bytes read as vObject entries with the options of the first two bytes, and each entry
/// written again and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t options = std::uint32_t(data[0]) | (std::uint32_t(data[1] & 0x07) << 8);
    auto input = platform::createMemoryStream(
        QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    CvStream reader(input.get());
    reader.SetOption(~0u, false);
    reader.SetOption(options, true);
    auto output = platform::createMemoryStream();
    CvStream writer(output.get());
    writer.SetOption(options, true);
    writer.SetCodePage((data[1] & 0x08) ? kVersitAnsi : kVersitUtf8);
    int result = 0;
    for (int count = 0; count < 1000; ++count) {
        std::unique_ptr<CEntry> entry = reader.ReadEntry(0, &result);
        if (!entry)
            break;
        writer.WriteEntry(*entry, true);
    }
    writer.Rewind();
    while (writer.ReadEntry(0, &result)) {
    }
    return 0;
}
