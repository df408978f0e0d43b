#include "syncmodel/vobject/binaryform.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

/// Any bytes loaded as a stored entry with the options of the first byte; what loads is saved and
/// loaded again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint32_t options = data[0] & (VBF_UTF8 | VBF_MBINT);
    auto input = platform::createMemoryStream(
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    CEntry entry(0, kVCard);
    if (failed(entry.Load(input.get(), options)))
        return 0;
    auto copy = platform::createMemoryStream();
    entry.Save(copy.get(), options);
    copy->seek(0, platform::SeekOrigin::Start);
    CEntry again(0, kVCard);
    if (failed(again.Load(copy.get(), options))
        || again.GetData()->GetHash() != entry.GetData()->GetHash())
        __builtin_trap();
    return 0;
}
