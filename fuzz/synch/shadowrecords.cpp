#include "sync/synch/shadow/entity.h"

#include "platform/storage/memorystream.h"

using namespace synch;

/// Any bytes read as a shadow stream: records one after another until one is invalid. Each record
/// that loads is saved and must load again to the same entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto input = platform::createMemoryStream(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::uint64_t at = 0;
    while (input->seek(0, platform::SeekOrigin::Current, &at) >= 0 && at < size) {
        CEntity entity(0, {}, 0);
        if (entity.Load(input.get()) != 0)
            break;
        auto copy = platform::createMemoryStream();
        if (entity.Save(copy.get(), 0) < 0)
            __builtin_trap();
        copy->seek(0, platform::SeekOrigin::Start);
        CEntity again(0, {}, 0);
        if (again.Load(copy.get()) != 0)
            __builtin_trap();
        for (int side = 0; side < 2; ++side) {
            if (again.entry[side]->GetData()->GetHash() != entity.entry[side]->GetData()->GetHash())
                __builtin_trap();
        }
    }
    return 0;
}
