/*
 * Frames a stream of records for an engine: `BeginOutgoing` sets the writer's options and opens
 * the container, and `EndOutgoing` closes it and rewinds. Both need the same `type`, which must be
 * from 0 to below `kDataTypes`, as it indexes `kContainers`.
 */
#include "outgoing.h"

#include "codes.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <array>

using namespace syncmodel;

namespace synch {

namespace {

/// The container of each data type's streams.
constexpr std::array<std::int32_t, kDataTypes> kContainers = {
    kVCalendarContainer, kVCalendarContainer, kVCalendarContainer, kVCalendarContainer,
    kVCardContainer,     kVBookmarkContainer, kVMailContainer,     kVNotesContainer};

} // namespace

QString VersionLine(int type)
{
    return type == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
}

bool BeginOutgoing(CvStream& writer, const CSynchSetup& setup, int side, int type)
{
    // The setup's masks hold one bit per data type; type 2 tests 0x4.
    const auto bit = std::uint16_t(1u << type);
    const bool bare = (setup.GetExcludeStreamDelims(side) & bit) != 0;
    writer.SetOption(VSF_BARE_OBJECTS, bare);
    writer.SetOption(VSF_FOLD_QP, (setup.GetShortQP(side) & bit) != 0);
    writer.SetCodePage(setup.GetPrefChar(side, type));
    writer.WriteBegin(kContainers[type]);
    // Bare records bring their own version line, so the container gets none.
    if (!bare)
        writer.WriteValue({VersionLine(type)});
    return bare;
}

void EndOutgoing(CvStream& writer, int type)
{
    writer.WriteEnd(kContainers[type]);
    writer.Rewind();
}

} // namespace synch
