// The result of one write: the entry as the engine stored it goes into the shadow.

#include "codes.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "sync/synch/shadow/describe.h"
#include "sync/synch/shadow/shadow.h"
#include "sync/synch/shadow/summary.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/vobject/entrytext.h"

#include <QDateTime>

using namespace syncmodel;

namespace synch {

namespace {

QString textOf(const CEntry* entry)
{
    QString text;
    if (entry)
        EntryToText(text, entry, nullptr, false);
    return text;
}

/// Start, end and the excluded dates of an appointment, with a start that its own exclusions
/// name left out.
struct Span
{
    QString start;
    QString end;
};

Span spanOf(const CEntry& entry)
{
    const CvData& data = *entry.GetData();
    auto value = [&data](const char16_t* name) {
        const CvProperty* property = data.Find(QString::fromUtf16(name));
        return property ? property->GetValue() : QString();
    };
    Span span{value(u"DTSTART"), value(u"DTEND")};
    if (span.start.isEmpty())
        span.start = span.end;
    if (span.end.isEmpty())
        span.end = span.start;
    const CvProperty* excluded = data.Find(u"EXDATE"_qs);
    if (!span.start.isEmpty() && excluded) {
        const QString midnight = span.start.left(8) + u"T000000"_qs + span.start.mid(15);
        if (excluded->GetValue().contains(span.start) || excluded->GetValue().contains(midnight))
            span.start.clear();
    }
    return span;
}

/// The entry's written properties lose their marks; those written empty, which were removed,
/// go.
void settleWrittenProperties(CEntry& entry)
{
    CvPropertyArray& properties = entry.GetData()->Properties();
    for (int at = properties.GetSize() - 1; at >= 0; --at) {
        CvProperty& property = *properties.GetAt(at);
        if (!property.GetNumber())
            continue;
        if (property.GetValue().isEmpty())
            properties.RemoveAt(at);
        else
            property.SetNumber(0);
    }
    entry.GetData()->UpdateHash();
}

/// The write's marks on the carrying entry, which a finished write clears.
void clearWriteMarks(CEntry& entry)
{
    entry.SetRunWord(0);
    entry.SetCompanion2(nullptr);
    entry.SetCompanion1(nullptr);
    entry.SetMarkWord(0);
}

} // namespace

/// A change that the receiving side kept out on purpose and named: its entry stays as it is, and
/// the change is carried no more, so that later runs neither send nor name it again until its
/// side changes the item once more. The pair of a deletion is forgotten; the receiving side's
/// item comes back only with a change of its own.
void CSynch::settleKeptChange(int index, CEntity& entity, CEntry& entry)
{
    clearWriteMarks(entry);
    if (entry.GetAction() == kDel) {
        for (const auto& side : entity.entry) {
            side->SetAction(kDtd);
            if (side->GetUid())
                side->GetUid()->SetValue({});
        }
    } else {
        settleWrittenProperties(entry);
        entry.SetAction(kSrc);
    }
    m_pShadow->streamChanged(entity, index);
}

QString CSynch::failedItemName(const CEntity& entity, const CEntry& carried, int receiver) const
{
    const int flags = m_Setup.GetRunFlags(receiver);
    const CEntry* known = entity.entry[receiver].get();
    QString name = known ? DescribeEntry(known->GetData(), entity.type, flags, false) : QString();
    if (name.isEmpty())
        name = DescribeEntry(carried.GetData(), entity.type, flags, false);
    return name.simplified();
}

void CSynch::CommitWrittenEntry(std::int32_t& result, platform::IStream* stream, int index,
                                int side, int receiver, bool commit, CEntity& entity, CEntry& entry,
                                const QString& display, const QString& member)
{
    const int type = entity.type;
    const std::int16_t action = entry.GetAction();
    if (result < 0) {
        TraceFailure(receiver, member, type, action, result,
                     failedItemName(entity, entry, receiver));
        return;
    }
    if (result > 0)
        return;
    stream->seek(0, platform::SeekOrigin::Start);
    const QString before =
        (action == kAmd || action == kDel) ? textOf(entity.entry[receiver].get()) : QString();
    bool changed = false;
    result = FileReturnedEntry(receiver, stream, entity, changed);
    if (result < 0) {
        m_writeResult = m_writeResult < 0 ? m_writeResult : result;
        return;
    }
    result = 0;
    clearWriteMarks(entry);

    CSynchApp& module = CSynchApp::instance();
    CEntry* stored = entity.entry[receiver].get();
    const int flags = m_Setup.GetRunFlags(receiver);
    if (action == kDel) {
        if (stored) {
            stored->SetAction(kDtd);
            if (stored->GetUid())
                stored->GetUid()->SetValue({});
        }
        entry.SetAction(kDtd);
        if (entry.GetUid())
            entry.GetUid()->SetValue({});
        m_pProgress->LogEx(kLogDel, type, receiver, 0, display, before, {});
    } else {
        settleWrittenProperties(entry);
        // Every write that changed what the side holds is a change carried, and the run's result
        // counts it from this record. An amend that the side gave back as it held it before
        // changed nothing there, and is no change of the run.
        const bool heldAlready = action == kAmd && stored && textOf(stored) == before;
        if (stored && !heldAlready) {
            const QString description =
                DescribeEntry(stored->GetData(), type, flags, true, module.resources());
            if (action == kIns)
                m_pProgress->LogEx(kLogAdd, type, receiver, 0, description, textOf(stored), {});
            else if (action == kAmd)
                m_pProgress->LogEx(kLogMod, type, receiver, 0, description, textOf(stored), before);
        }
        QString other;
        // An overlap is told when the appointment's time may have moved, not again for one
        // that the side gave back as it was.
        if (type == kAppointments && (changed || action != kAmd) && stored
            && overlapsUnchanged(*stored, index, receiver, other))
            m_pProgress->LogEx(kLogOvr, type, receiver, 0,
                               DescribeEntry(stored->GetData(), type, 0, true, module.resources()),
                               textOf(stored), other);
        entry.SetAction(kSrc);
        if (isMapped(side, type))
            CShadow::NumberMappedProperties(type, entry, m_MapSetup.GetMapEntriesIn(side, type));
    }
    for (int side : {0, 1}) {
        if (m_unchangedAppointments[side].GetSize() == m_pShadow->entities().size())
            placeUnchanged(m_unchangedAppointments[side], entity, index, side);
    }
    m_pShadow->streamChanged(entity, index);
    if (commit) {
        if (std::int32_t committed = m_pShadow->commitType(type); committed < 0) {
            result = reportSaveFailure(committed);
            return;
        }
    }
    const QString now = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    m_Setup.SetLastSynchronisedDate(now);
    m_Setup.SetShadowTime(receiver, type, now);
    m_pShadow->setShadowTime(receiver, type, m_Setup.GetShadowTime(receiver, type));
    if (const std::int32_t saved = saveSetup(); saved < 0) {
        result = saved;
        return;
    }
    if (commit)
        result = WriteSetup();
}

std::int32_t CSynch::journalWrittenEntry()
{
    std::vector<JournalRecord> streams;
    const auto keep = [&streams](const QString& storage, const QString& name,
                                 const QByteArray& bytes) -> platform::StorageStatus {
        streams.push_back({storage, name, bytes});
        return 0;
    };
    if (const platform::StorageStatus shown = m_pShadow->journalChangedStreams(keep); shown < 0)
        return reportSaveFailure(shown);
    if (const std::int32_t kept = JournalSetup(std::move(streams)); kept < 0)
        return reportSaveFailure(kept);
    return 0;
}

/// Whether a stored appointment shares time with one that neither side changed: the first such
/// appointment of the entity list.
bool CSynch::overlapsUnchanged(const CEntry& stored, int index, int receiver, QString& other)
{
    const Span span = spanOf(stored);
    if (span.start.isEmpty())
        return false;
    CTimeIndex& unchanged = unchangedAppointments(receiver);
    unchanged.Clear(index);
    const int found = unchanged.FirstOverlap(span.start, span.end);
    if (found < 0)
        return false;
    other = textOf(m_pShadow->entities().at(found)->entry[receiver].get());
    return true;
}

/// The appointments whose entries neither side changed, by the span of their receiving side's
/// entry; made when a step first asks and kept up to date as entries are committed.
CTimeIndex& CSynch::unchangedAppointments(int receiver)
{
    CTimeIndex& index = m_unchangedAppointments[receiver];
    const CEntityArray& entities = m_pShadow->entities();
    if (index.GetSize() != entities.size()) {
        index.Reset(entities.size());
        for (int at = 0; at < entities.size(); ++at)
            placeUnchanged(index, *entities.at(at), at, receiver);
    }
    return index;
}

void CSynch::placeUnchanged(CTimeIndex& index, const CEntity& entity, int at, int receiver)
{
    const bool unchanged = entity.type == kAppointments && entity.hasBothEntries()
                           && entity.entry[0]->GetAction() == kSrc
                           && entity.entry[1]->GetAction() == kSrc;
    if (!unchanged) {
        index.Clear(at);
        return;
    }
    const Span span = spanOf(*entity.entry[receiver]);
    index.Set(at, span.start, span.end);
}

/// Entries changed by anything but a commit make the index be built again.
void CSynch::forgetUnchangedAppointments()
{
    for (CTimeIndex& index : m_unchangedAppointments)
        index.Reset(0);
}

} // namespace synch
