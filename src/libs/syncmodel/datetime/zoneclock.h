#pragma once

// Conversions between UTC and a zone's local time by its rules, in one clock: the offset is the
// one in force at the instant converted.

#include "syncmodel/datetime/datetime.h"

#include "platform/export.h"
#include "platform/zones/zonetable.h"

namespace syncmodel {

/// Daylight time is kept at that UTC instant.
KAVREL_EXPORT bool IsDaylightAtUtc(const platform::TziRecord& zone, const CDateTime& utc);
/// Minutes, UTC = local + bias, in force at the UTC instant.
KAVREL_EXPORT int BiasAtUtc(const platform::TziRecord& zone, const CDateTime& utc);
KAVREL_EXPORT CDateTime UtcToLocal(const platform::TziRecord& zone, const CDateTime& utc);
/// A local time that exists twice is taken as the earlier instant; one skipped by the change to
/// daylight time is read with the standard offset.
KAVREL_EXPORT CDateTime LocalToUtc(const platform::TziRecord& zone, const CDateTime& local);
/// The instant lies in the hour that the zone's clock passes a second time as its daylight time
/// ends, so that its local time alone names the instant an hour before it.
KAVREL_EXPORT bool IsSecondPassOfClock(const platform::TziRecord& zone, const CDateTime& utc);
/// The zone's clock shows the local time twice, in the hour that it passes twice as its daylight
/// time ends.
KAVREL_EXPORT bool IsShownTwice(const platform::TziRecord& zone, const CDateTime& local);
/// The first moment, in UTC, at which the system's zone shows the local time, where its own
/// history of changes has its clock show that time twice, as in the hour that it passes again as
/// its summer time ends in that year; invalid where it shows the time once or not at all. A
/// zone's rules of today may differ: New York's summer time of 2006 ended in October.
KAVREL_EXPORT CDateTime FirstPassOnSystemClock(const CDateTime& local);
/// The later of the two moments, in UTC, at which the system's zone shows the local time by its
/// own history; invalid where it shows the time once or not at all.
KAVREL_EXPORT CDateTime SecondPassOnSystemClock(const CDateTime& local);
/// The time that the system's zone shows at the instant in UTC, by its own history of changes:
/// New York's clock showed 01:30 at 06:30 UTC on 29 October 2006, where today's rules would give
/// 02:30.
KAVREL_EXPORT CDateTime LocalOnSystemClock(const CDateTime& utc);
/// The instant, in UTC, at which the system's zone shows the local time by its own history of
/// changes: the first of the two where its clock shows the time twice, and, for a time that its
/// clock skips as its summer time begins, the instant that the offset in force before the change
/// gives. New York's 10:00 on 1 November 2006 was 15:00 UTC, where today's rules would give 14:00.
KAVREL_EXPORT CDateTime UtcOnSystemClock(const CDateTime& local);
/// The instant is the later of the two at which the system's zone, by its own history, shows the
/// same local time.
KAVREL_EXPORT bool IsSecondPassOnSystemClock(const CDateTime& utc);
/// The rules of the process's zone; none (UTC) when the table does not know it.
KAVREL_EXPORT platform::TziRecord CurrentZoneRules();

} // namespace syncmodel
