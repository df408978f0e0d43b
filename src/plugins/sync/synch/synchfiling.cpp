// Filing the streams that engines give back: their entries go into the shadow.

#include "codes.h"
#include "sync/synch/shadow/describe.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/unreadable.h"

#include <QFileInfo>

#include <malloc.h>

#include <new>

using namespace syncmodel;

namespace synch {

namespace {
constexpr std::int32_t kOutOfMemory = std::int32_t(0x8007000Eu);
/// The store's data are damaged: "file corrupt".
constexpr std::int32_t kFileCorrupt = std::int32_t(0x80070570u);
constexpr int kPreparedTypes = 5;
constexpr int kStringUnreadableKept = 1033;
constexpr int kStringUnreadableNew = 1034;
constexpr int kStringUnreadableStops = 1059;
constexpr int kStringShadowDamaged = 1037;
constexpr int kStringShadowRecordDamaged = 1038;
} // namespace

/// A stream of that side and type, read with the side's options.
std::unique_ptr<CvStream> CSynch::openAnswer(platform::IStream* stream, int side, int type,
                                             bool bare)
{
    auto reader = std::make_unique<CvStream>(stream);
    const auto bit = std::uint16_t(1u << type);
    if (bare || (m_Setup.GetExcludeStreamDelims(side) & bit))
        reader->SetOption(VSF_BARE_OBJECTS, true);
    if (m_Setup.GetShortQP(side) & bit)
        reader->SetOption(VSF_FOLD_QP, true);
    reader->SetCodePage(m_Setup.GetPrefChar(side, type));
    return reader;
}

bool CSynch::isMapped(int side, int type) const
{
    return (m_MapSetup.GetIsMapped(side) & (1u << type)) != 0;
}

/// The shadow is read with the first entry; a store that cannot be read ends the filing.
std::int32_t CSynch::ensureShadowRead()
{
    if (m_bShadowRead)
        return 0;
    m_bShadowRead = true;
    const std::int32_t read = m_pShadow->ReadShadow(m_pProgress.get());
    if (read == 1)
        return kCancelled;
    if (read < 0 && m_pShadow->damagedTypes() != 0)
        setDamagedRecordsAside(m_pShadow->damagedTypes());
    else if (read < 0)
        reportDamagedShadow();
    return read;
}

/// A record of the shadow that cannot be read leaves the items after it without their pairs,
/// which would come again as new. The run stops, and the next one compares both sides of those
/// data types afresh, without the shadow, as after a store that failed to close.
void CSynch::setDamagedRecordsAside(std::uint16_t types)
{
    for (int type = 0; type < kDataTypes; ++type) {
        if (types & (1u << type))
            m_Setup.SetResynchNextTime(type, 1);
    }
    CSynchApp& module = CSynchApp::instance();
    m_pProgress->LogEx(
        kLogWrn, 0, 0, 0, module.string(kStringErrorTitle),
        FormatText(module.string(kStringShadowRecordDamaged), {QFileInfo(path()).fileName()}),
        path());
}

/// Files one entry, once more after the heap gave its free memory back when the first try ran
/// out of it: large shadows fail by allocation.
std::int32_t CSynch::fileOne(int side, std::unique_ptr<CEntry>& entry, int type, CEntry** matched)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return m_pShadow->FileEntry(side, entry, type, matched);
        } catch (const std::bad_alloc&) {
            malloc_trim(0);
        }
    }
    entry.reset();
    return kOutOfMemory;
}

std::int32_t CSynch::FileReadAnswer(int side, platform::IStream* stream, int type, int pass)
{
    std::unique_ptr<CvStream> reader = openAnswer(stream, side, type, false);
    reader->Seek(0, platform::SeekOrigin::Start);
    std::int32_t result = reader->ReadHeader(m_pShadow->scratch(side));
    CMapEntry* map = m_MapSetup.GetMapEntriesIn(side, type);
    while (result == 0 && !cancelled()) {
        int read = 0;
        std::unique_ptr<CEntry> entry = reader->ReadEntry(std::int16_t(pass), &read);
        result = read;
        if (read != 0)
            break;
        if (!entry)
            continue;
        QString unreadable;
        const bool unread = TakeUnreadableMark(*entry, unreadable);
        QString notRepeated;
        QString lastDay;
        const bool holdsOneOccurrence =
            !unread && TakeNotRepeatedMark(*entry, notRepeated, &lastDay);
        const bool named = entry->GetUid() && !entry->GetUid()->GetValue().isEmpty();
        Prepared prepared;
        if (!unread && type <= kPreparedTypes)
            prepared = PrepareEntry(type, *entry, side);
        if (std::int32_t shadow = ensureShadowRead(); shadow != 0)
            return shadow;
        if (unread) {
            result = keepUnreadable(side, entry, type, unreadable);
            continue;
        }
        if (pass < 3 && isMapped(side, type))
            CShadow::NumberMappedProperties(type, *entry, map);
        const QString uid = named ? entry->GetUid()->GetValue() : QString();
        if (holdsOneOccurrence && named && type < kToDos)
            m_firstDaysGiven.push_back(firstDayGiven(side, type, uid, lastDay, *entry->GetData()));
        leaveOutPhonesOwnStart(side, type, *entry);
        CEntry* matched = nullptr;
        result = fileOne(side, entry, type, &matched);
        if (result >= 0 && (pass == 0 || pass == 2) && matched && isMapped(side, type))
            CShadow::NumberMappedProperties(type, *matched, map);
        if (result < 0 || !named || (!holdsOneOccurrence && !prepared.dueFromStart))
            continue;
        if (goesAcross(side, type, uid)) {
            const CarriedItem item{side, type, uid};
            if (holdsOneOccurrence)
                m_notRepeatedWarnings[item] = notRepeated;
            if (prepared.dueFromStart)
                m_dueFromStart.insert(item);
        }
    }
    return result;
}

CSynch::FirstDayGiven CSynch::firstDayGiven(int side, int type, const QString& uid,
                                            const QString& lastDay, const CvData& data)
{
    const CvProperty* start = data.Find(u"DTSTART"_qs);
    const CvProperty* summary = data.Find(u"SUMMARY"_qs);
    return {side,    type,
            uid,     start ? start->GetValue() : QString(),
            lastDay, summary ? summary->GetValue() : QString()};
}

/// A SyncML phone starts a to-do that it was given due alone at its due time, and reports that
/// start as its own: where the shadow holds the to-do without a start, such a start is no change
/// of the phone's, and the other side is not given it. A start at another time is one.
void CSynch::leaveOutPhonesOwnStart(int side, int type, CEntry& entry)
{
    if (!hasPhoneSide(side) || type != kToDos || !entry.GetUid())
        return;
    CEntryMap* filed = m_pShadow->uidMap(side, type);
    const CEntry* stored = filed ? filed->value(entry.GetUid()->GetValue(), nullptr) : nullptr;
    if (!stored || stored->GetData()->Find(u"DTSTART"_qs))
        return;
    CvData& data = *entry.GetData();
    const CvProperty* start = data.Find(u"DTSTART"_qs);
    const CvProperty* due = data.Find(u"DUE"_qs);
    if (!start || !due || start->GetValue() != due->GetValue())
        return;
    data.Properties().RemoveAt(data.Properties().IndexOf(start));
    data.UpdateHash();
}

/// Whether the item of the entry that the side filed under `uid` goes across in this run: one
/// that the shadow did not know, or knew otherwise; not one that stays as it was.
bool CSynch::goesAcross(int side, int type, const QString& uid)
{
    CEntryMap* filed = m_pShadow->uidMap(side, type);
    const CEntry* carrier = filed ? filed->value(uid, nullptr) : nullptr;
    return carrier && m_pShadow->entityOf(carrier) && carrier->GetAction() != kSrc;
}

/// The shadow could not be read: the settings file is damaged, and the log says which and what
/// the user can do, in words; the code of the failure would tell the user nothing.
void CSynch::reportDamagedShadow()
{
    CSynchApp& module = CSynchApp::instance();
    m_pProgress->LogEx(
        kLogWrn, 0, 0, 0, module.string(kStringErrorTitle),
        FormatText(module.string(kStringShadowDamaged), {QFileInfo(path()).fileName()}), path());
}

/// An item that the engine could not read stays as the shadow has it, on both sides: filed as
/// unchanged, it is neither taken for deleted nor changed. One that the shadow does not know is
/// not carried; where the shadow pairs nothing of the type, as after a reset, it fails the read:
/// the other side may hold its copy, which the run would take for a new item and bring to this
/// side, doubled once the item reads again. Either way the log names it.
std::int32_t CSynch::keepUnreadable(int side, std::unique_ptr<CEntry>& entry, int type,
                                    const QString& engineDescription)
{
    entry->SetAction(kUnd);
    CEntry* kept = nullptr;
    const std::int32_t result = fileOne(side, entry, type, &kept);
    if (result < 0)
        return result;
    const bool stops = !kept && !holdsPairsOf(type);
    CSynchApp& module = CSynchApp::instance();
    const QString description =
        kept ? DescribeEntry(kept->GetData(), type, 0, true, module.resources())
             : engineDescription;
    const QString text = FormatText(
        module.string(kept    ? kStringUnreadableKept
                      : stops ? kStringUnreadableStops
                              : kStringUnreadableNew),
        {description.isEmpty() ? engineDescription : description, displayName(side, type)});
    // A record warning carries its data type second, by which the log files and shows it.
    m_pProgress->LogEx(kLogWrnUpd, 0, type, 0, module.string(kStringErrorTitle), text, {});
    return stops ? kFileCorrupt : result;
}

bool CSynch::holdsPairsOf(int type) const
{
    return m_pShadow->pairedTypes() & (1u << type);
}

std::int32_t CSynch::FileUpdateAnswer(int side, platform::IStream* stream, int type, int mode)
{
    std::uint64_t size = 0;
    if (stream->size(size) < 0 || size == 0)
        return 1;
    std::unique_ptr<CvStream> reader = openAnswer(stream, side, type, true);
    reader->Seek(0, platform::SeekOrigin::Start);
    std::int32_t result = reader->ReadHeader(m_pShadow->scratch(side));
    while (result == 0) {
        int read = 0;
        std::unique_ptr<CEntry> entry = reader->ReadEntry(std::int16_t(mode), &read);
        result = read;
        if (read != 0)
            break;
        if (!entry)
            continue;
        if (std::int32_t shadow = ensureShadowRead(); shadow != 0)
            return shadow;
        result = m_pShadow->ApplyClientId(side, std::move(entry), type);
    }
    return result;
}

std::int32_t CSynch::FileReturnedEntry(int side, platform::IStream* stream, CEntity& entity,
                                       bool& changed)
{
    changed = false;
    std::unique_ptr<CvStream> reader = openAnswer(stream, side, entity.type, false);
    int read = 0;
    std::unique_ptr<CEntry> entry = reader->ReadEntry(0, &read);
    if (read != 0 || !entry)
        return read < 0 ? read : 1;
    if (entity.type <= kPreparedTypes)
        PrepareEntry(entity.type, *entry, side);
    CEntry* placed = entry.get();
    const std::int32_t result = m_pShadow->ReplaceEntry(side, entry, entity, changed);
    if (result >= 0 && entry == nullptr && isMapped(side, entity.type)
        && entity.entry[side].get() == placed)
        CShadow::NumberMappedProperties(entity.type, *placed,
                                        m_MapSetup.GetMapEntriesIn(side, entity.type));
    return result;
}

} // namespace synch
