#include "tessaly/model/utils/localzone.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <ctime>

namespace {

/// How long a thread keeps the system's zone that it found, when TZ names none: looking costs a
/// few microseconds, since the system's zone is a file.
constexpr qint64 kSystemZoneKeptMs = 1000;
/// Stretches of one offset that a thread keeps: the summers and winters of a few years.
constexpr std::size_t kKeptSpans = 8;

/// The zone's tables list its changes from 1970 until the end of 2037, in milliseconds since 1970
/// in UTC; outside them Qt's zones may give other offsets than the rules that the C library
/// follows there, such as no summer time after 2037.
constexpr qint64 kTablesFrom = 0;
constexpr qint64 kTablesUntil = 2'145'916'800'000;

bool inTables(qint64 at)
{
    return kTablesFrom <= at && at < kTablesUntil;
}

/// The C library's offset from UTC at that moment, in the zone that it last took from TZ: whoever
/// changes TZ tells it, and reading TZ here would race with them.
int libraryOffset(qint64 at)
{
    const std::time_t seconds = std::time_t(at >= 0 ? at / 1000 : (at - 999) / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return 0;
    return int(local.tm_gmtoff);
}

/// From `from` up to but not including `to`, in milliseconds since 1970 in UTC, the zone's local
/// time is `offset` seconds from UTC. Empty at first.
struct OffsetSpan
{
    qint64 from = 0;
    qint64 to = 0;
    int offset = 0;

    bool holds(qint64 at) const { return from <= at && at < to; }
};

/// The stretch of the moment's offset within the tables: from the zone's last change at or before
/// the moment to its next change. Only the moment itself where the zone's changes do not agree
/// with its offsets.
OffsetSpan spanAround(const QTimeZone& zone, qint64 at)
{
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
    const int offset = zone.offsetFromUtc(moment);
    if (!zone.hasTransitions())
        return {kTablesFrom, kTablesUntil, offset};
    const QTimeZone::OffsetData before = zone.previousTransition(moment.addMSecs(1));
    const QTimeZone::OffsetData after = zone.nextTransition(moment);
    const OffsetSpan span{
        before.atUtc.isValid() ? std::max(before.atUtc.toMSecsSinceEpoch(), kTablesFrom)
                               : kTablesFrom,
        after.atUtc.isValid() ? std::min(after.atUtc.toMSecsSinceEpoch(), kTablesUntil)
                              : kTablesUntil,
        offset};
    if (!span.holds(at) || (before.atUtc.isValid() && before.offsetFromUtc != offset))
        return {at, at + 1, offset};
    return span;
}

/// One thread's copy of the PC's zone.
class ThreadZone
{
public:
    int OffsetAt(const QDateTime& moment)
    {
        if (m_holds == 0)
            LookAgain(false);
        const qint64 at = moment.toMSecsSinceEpoch();
        if (!m_zone.isValid() || !inTables(at))
            return libraryOffset(at);
        for (const OffsetSpan& span : m_spans) {
            if (span.holds(at))
                return span.offset;
        }
        const OffsetSpan span = spanAround(m_zone, at);
        m_spans[m_nextSpan] = span;
        m_nextSpan = (m_nextSpan + 1) % kKeptSpans;
        return span.offset;
    }

    void BeginHold()
    {
        if (m_holds++ == 0)
            LookAgain(true);
    }

    void EndHold() { --m_holds; }

private:
    /// Takes the zone again when TZ names another, when TZ names none and the system's zone is
    /// due to be looked at, or `always`.
    void LookAgain(bool always)
    {
        QByteArray named = qgetenv("TZ");
        const bool systemDue =
            named.isEmpty()
            && (!m_systemLookedAt.isValid() || m_systemLookedAt.hasExpired(kSystemZoneKeptMs));
        if (!always && !systemDue && named == m_named && m_lookedBefore)
            return;
        m_lookedBefore = true;
        m_named = std::move(named);
        m_systemLookedAt.start();
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id == m_id && m_zone.isValid())
            return;
        m_id = id;
        m_zone = QTimeZone::systemTimeZone();
        m_spans = {};
    }

    QByteArray m_named;
    QByteArray m_id;
    bool m_lookedBefore = false;
    QElapsedTimer m_systemLookedAt;
    QTimeZone m_zone;
    std::array<OffsetSpan, kKeptSpans> m_spans{};
    std::size_t m_nextSpan = 0;
    int m_holds = 0;
};

ThreadZone& threadZone()
{
    thread_local ThreadZone zone;
    return zone;
}

} // namespace

int CLocalZone::OffsetFromUtc(const QDateTime& moment)
{
    return threadZone().OffsetAt(moment);
}

CLocalZone::Hold::Hold()
{
    threadZone().BeginHold();
}

CLocalZone::Hold::~Hold()
{
    threadZone().EndHold();
}
