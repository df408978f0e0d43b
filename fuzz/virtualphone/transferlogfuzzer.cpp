#include "virtualphone/imageexchange/transferlog.h"

#include <cstddef>
#include <cstdint>

using virtualphone::imageexchange::Keeping;
using virtualphone::imageexchange::TransferLog;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(data, qsizetype(size));
    // The same bytes as a journal: what it takes in is written as a log that reads again.
    TransferLog journalled;
    if (!phone::failed(journalled.replayJournal(text)) && !TransferLog::parse(journalled.toXml()))
        __builtin_trap();

    auto log = TransferLog::parse(text);
    if (!log)
        return 0;
    // What was read is written back and reads the same.
    log->add({u"\\\\E:\\Images\\a.jpg"_qs, 1, 2}, u"/pictures/a.jpg"_qs, Keeping::Written);
    const QByteArray written = log->toXml();
    const auto again = TransferLog::parse(written);
    if (!again || again->toXml() != written || !again->contains(u"\\\\e:\\images\\A.JPG"_qs, 1, 2))
        __builtin_trap();
    return 0;
}
