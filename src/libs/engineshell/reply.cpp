/*
 * Takes a write request off an engine's record stream and frames the replies put on such a stream.
 * A read reply is made of BeginReply, the entries and EndReply; a write takes its entry with
 * TakeRequestEntry and answers on the same stream with WriteEntryReply.
 */
#include "engineshell/reply.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

namespace engineshell {

QString DefaultVersionLine(std::int16_t dataType)
{
    return dataType == syncmodel::kContacts ? u"VERSION:2.1"_qs : u"VERSION:1.0"_qs;
}

int TakeRequestEntry(syncmodel::CvStream& stream, std::int16_t action,
                     std::unique_ptr<syncmodel::CEntry>& entry)
{
    int result = 0;
    entry = stream.ReadEntry(action, &result);
    if (result != 0 || !entry) {
        entry.reset();
        // A reader that reports 0 but gives no entry is turned into S_FALSE, so that 0 from here
        // means there is an entry.
        return result != 0 ? result : syncmodel::S_FALSE;
    }
    stream.Rewind();
    stream.Truncate();
    return 0;
}

void BeginReply(syncmodel::CvStream& stream, std::int16_t dataType, const QString& versionLine)
{
    stream.WriteBegin(syncmodel::GetContainerKind(dataType));
    syncmodel::CvWriteRequest line;
    line.prefix = versionLine + u"\r\n"_qs;
    stream.WriteValue(line);
}

void EndReply(syncmodel::CvStream& stream, std::int16_t dataType)
{
    stream.WriteEnd(syncmodel::GetContainerKind(dataType));
}

void WriteEntryReply(syncmodel::CvStream& stream, std::int16_t dataType,
                     const syncmodel::CEntry& entry)
{
    stream.Rewind();
    stream.Truncate();
    stream.WriteBegin(syncmodel::GetContainerKind(dataType));
    stream.WriteEntry(entry, false);
    stream.WriteEnd(syncmodel::GetContainerKind(dataType));
}

} // namespace engineshell
