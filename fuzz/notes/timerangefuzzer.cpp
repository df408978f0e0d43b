#include "notes/store/itemvalues.h"

#include "sync/engines/notes/records/compositerecords.h"

/// Any bytes read as a time list by the engine and by the runtime; whole lists agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::vector<notes::TIMEDATE> moments =
        notesengine::TimeListMoments(bytes, notes::DWORD(size));
    const auto list = notesstore::timeListEntries(QByteArray(bytes, qsizetype(size)));
    if (list && list->times.size() != moments.size())
        __builtin_trap();
    return 0;
}
