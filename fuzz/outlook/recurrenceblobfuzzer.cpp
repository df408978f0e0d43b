#include "sync/engines/outlook/recurrence/outlookrepeatwrapper.h"

/// The first byte chooses the item's data type (appointment form or to-do form), the rest is read
/// as Outlook's recurrence structure; one that reads is written, read and written again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    outlook::COutlookRepeatWrapper wrapper;
    wrapper.SetDataType(std::int16_t(data[0] % 4));
    if (wrapper.ReadBlob(bytes) != syncmodel::S_OK)
        return 0;
    QStringList dates;
    std::vector<std::uint8_t> types;
    wrapper.ListExceptions(dates, types, 0);
    QByteArray written;
    if (wrapper.WriteBlob(written) != syncmodel::S_OK)
        return 0;
    outlook::COutlookRepeatWrapper again;
    again.SetDataType(wrapper.GetDataType());
    QByteArray rewritten;
    if (again.ReadBlob(written) != syncmodel::S_OK || again.WriteBlob(rewritten) != syncmodel::S_OK
        || rewritten != written)
        __builtin_trap();
    return 0;
}
