#include "bookmarks/exchange/mailbox.h"
#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

/// Any bytes as a mailbox: the payload that either side takes out, as the extension reads a
/// read request or a record from it; a length beyond the capacity is refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray mailbox(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray payload;
    const std::int32_t taken = bookmarks::exchange::TakePayload(mailbox, &payload);
    if (taken != syncmodel::S_OK)
        return 0;
    if (std::uint32_t(payload.size()) > bookmarks::exchange::kMailboxCapacity)
        __builtin_trap();
    const QStringList fields = QString::fromUtf8(payload).split(u'\t');
    if (fields.isEmpty())
        __builtin_trap();
    const auto stream = platform::createMemoryStream(payload);
    syncmodel::CvStream reader(stream.get());
    int read = 0;
    if (std::unique_ptr<syncmodel::CEntry> entry = reader.ReadEntry(1, &read))
        bookmarks::ReadIncomingRecord(*entry);
    return 0;
}
