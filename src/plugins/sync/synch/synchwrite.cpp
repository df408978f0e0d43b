// Writing: the decided changes go to the other side's engine, entry by entry.

#include "codes.h"
#include "outgoing.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "sync/synch/shadow/companions.h"
#include "sync/synch/shadow/describe.h"

#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"

#include "platform/storage/memorystream.h"

#include <algorithm>

using namespace syncmodel;

namespace synch {

namespace {

constexpr std::int16_t kFieldLevelFlag = 0x800;
constexpr std::int32_t kWritten = 3;
constexpr int kFilesMarker = 16;
constexpr int kStringWriting = 1006;
constexpr int kStringDueFromStart = 1056;
constexpr int kStringFolderKept = 1057;
constexpr int kStringFolderKeptReason = 1058;
constexpr int kStringSeriesBeforeWindow = 1110;
/// The hold mark of a deletion that a run did not carry out.
constexpr std::int16_t kDeletionHeldBack = 1;

int ignoreKind(std::int16_t action)
{
    switch (action) {
    case kIns:
        return 1;
    case kAmd:
        return 2;
    case kDel:
        return 3;
    default:
        return 0;
    }
}

/// A changed property with an empty value, or two alike of which one changed: the phone could
/// not tell which of them a field-level write means.
bool hasRepeatedConflict(const CvData& data)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetNumber() && property.GetValue().isEmpty())
            return true;
        for (int other = index + 1; other < data.GetCount(); ++other) {
            const CvProperty& second = *data.GetAt(other);
            if (property.GetName() == second.GetName()
                && GetComparableParameters(property) == GetComparableParameters(second)
                && (property.GetNumber() || second.GetNumber()))
                return true;
        }
    }
    return false;
}

/// The item as the side that carries the entity's entry names it.
CarriedItem carriedItemOf(const CEntity& entity, int side)
{
    const CEntry* entry = entity.entry[side].get();
    const CvProperty* uid = entry ? entry->GetUid() : nullptr;
    return {side, entity.type, uid ? uid->GetValue() : QString()};
}

bool onlyStatusChanged(const CvData& data)
{
    bool status = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (!property.GetNumber())
            continue;
        if (property.GetName() != u"STATUS")
            return false;
        status = true;
    }
    return status;
}

} // namespace

std::int32_t CSynch::Write()
{
    auto timing = timed(u"CSynch"_qs, u"Write"_qs);
    m_written = 0;
    m_writeResult = 0;
    m_commitClock.start();
    m_writingStageTexts.clear();
    forgetUnchangedAppointments();
    std::int32_t result = 0;
    CEntityArray& entities = m_pShadow->entities();
    m_pProgress->SetRange(0, std::int16_t(m_pShadow->changeCount));
    m_pProgress->SetValue(0);
    const int half = entities.size() / 2;
    std::int16_t stage = 4;
    m_pProgress->SetStageRange(stage, 0, std::int16_t(half));
    const bool phone = m_pPhoneApp != nullptr;
    const int passes = phone ? 2 : 1;
    const std::int16_t writeMode = m_Setup.GetWriteMode();
    // With a phone, its changes reach the PC before the PC's go to the phone. The phone keeps
    // its new anchor once it has taken the PC's changes and the session has ended: a run that
    // stops there, killed or without power, has then written the PC already, where the next run,
    // which is slow, would take the phone's changes and deletions for what the PC still held.
    for (int pass = 0; pass < passes; ++pass) {
        const bool toPhone = phone && pass == 1;
        if (result >= 0 && !cancelled())
            result = writePass(pass, phone, writeMode, half, stage);
        if (toPhone) {
            // The phone may hold the insertions as soon as it hears the end of the writes, before
            // this run learns its ids: the shadow first keeps the ids that they were sent under.
            if (const std::int32_t saved = saveSentInsertions(); saved < 0 && result >= 0)
                result = saved;
            // The phone hears the end of its writes also after one failed, which stays the result.
            const std::int32_t ended =
                m_pPhoneApp->writeSource(sink(), nullptr, kFilesMarker, 0, {});
            if (result >= 0)
                result = ended;
        }
    }
    nameSeriesBeforeWindow();
    m_pProgress->SetStageComplete(5);
    return result >= 0 && m_writeResult < 0 ? m_writeResult : result;
}

/// One pass of the writes: with a phone, pass 0 carries the phone's entries to the PC and pass 1
/// the PC's to the phone; without one, both sides' entries in one pass.
std::int32_t CSynch::writePass(int pass, bool phone, std::int16_t writeMode, int half,
                               std::int16_t& stage)
{
    CEntityArray& entities = m_pShadow->entities();
    const std::vector<std::int16_t> sweeps =
        writeMode == 1 ? std::vector<std::int16_t>{kDel, kAmd, kIns} : std::vector<std::int16_t>{0};
    const std::vector<int> carriers =
        phone ? std::vector<int>{pass == 0 ? 0 : 1} : std::vector<int>{0, 1};
    std::int32_t result = 0;
    m_heldBy = {};
    m_writtenAhead.clear();
    for (std::int16_t sweep : sweeps) {
        if (result < 0 || cancelled())
            break;
        if (entities.size() == 0) {
            m_pProgress->SetStageComplete(4);
            m_pProgress->SetStageComplete(5);
        }
        for (int j = 0; j < entities.size() && result >= 0 && !cancelled(); ++j) {
            if (j >= half && stage == 4) {
                m_pProgress->SetStageComplete(4);
                stage = 5;
                m_pProgress->SetStageRange(5, 0, std::int16_t(half));
            }
            m_pProgress->SetStageValue(stage, std::int16_t(stage == 4 ? j : j - half));
            for (int side : carriers) {
                if (result < 0 || cancelled())
                    break;
                result = writeInTurn(j, side, writeMode, sweep);
            }
        }
    }
    return result;
}

std::int32_t CSynch::writeInTurn(int index, int side, std::int16_t writeMode, std::int16_t sweep)
{
    const CEntity& entity = *m_pShadow->entities().at(index);
    const CEntry* entry = entity.entry[side].get();
    if (m_writtenAhead.contains(entry))
        return 0;
    if (entity.type == kBookmarks && entry && entry->GetAction() == kDel
        && isToBeWritten(entity, entry, side, writeMode, sweep)) {
        m_writtenAhead.insert(entry);
        if (const std::int32_t held = writeHeldChanges(index, side, writeMode); held < 0)
            return held;
        if (holdsWhatStays(index, side)) {
            keepFolder(index, side);
            return 0;
        }
    }
    return writeEntry(index, side, writeMode, sweep);
}

bool CSynch::holdsWhatStays(int folder, int side)
{
    const int receiver = 1 - side;
    const CEntityArray& entities = m_pShadow->entities();
    std::vector<int> folders{folder};
    QSet<int> passed;
    while (!folders.empty()) {
        const int at = folders.back();
        folders.pop_back();
        const CEntry* there = entities.at(at)->entry[receiver].get();
        if (passed.contains(at) || !there || !there->GetUid()
            || there->GetUid()->GetValue().isEmpty())
            continue;
        passed.insert(at);
        const QString uid = there->GetUid()->GetValue();
        for (int index : heldBy(receiver).values(uid)) {
            const CEntity& entity = *entities.at(index);
            const CEntry* held = entity.entry[receiver].get();
            const CEntry* carried = entity.entry[side].get();
            const CvProperty* parent =
                held && held->GetData() ? held->GetData()->Find(u"X-VOSSA-PARENT-UID"_qs) : nullptr;
            if (!parent || parent->GetValue() != uid || !held->GetUid()
                || held->GetUid()->GetValue().isEmpty())
                continue;
            if (carried && carried->GetAction() == kDel && carried->GetHoldMark() != 0)
                return true;
            // What this pass moved out of the folder, or deleted with it, ahead of the folder's
            // deletion, no longer stays in it.
            if (carried && m_writtenAhead.contains(carried))
                continue;
            if (!carried || carried->GetAction() != kDel)
                return true;
            folders.push_back(index);
        }
    }
    return false;
}

void CSynch::keepFolder(int folder, int side)
{
    CEntity& entity = *m_pShadow->entities().at(folder);
    CEntry& deletion = *entity.entry[side];
    // The deletion is held back: the next run takes the folder back to the side that deleted
    // it, as it takes back an item that one side changed and the other deleted.
    deletion.SetHoldMark(kDeletionHeldBack);
    m_pShadow->setDirty();
    const int receiver = 1 - side;
    CSynchApp& module = CSynchApp::instance();
    QString record;
    EntryToText(record, entity.entry[receiver].get(), nullptr, false);
    const QString reason =
        FormatText(module.string(kStringFolderKeptReason),
                   {displayName(receiver, kBookmarks), displayName(side, kBookmarks)});
    // A record warning carries its data type second, by which the log files and shows it.
    m_pProgress->LogEx(kLogWrnUpd, 0, kBookmarks, 0, module.string(kStringFolderKept), record,
                       reason);
}

std::int32_t CSynch::writeHeldChanges(int folder, int side, std::int16_t writeMode)
{
    const int receiver = 1 - side;
    const CEntry* there = m_pShadow->entities().at(folder)->entry[receiver].get();
    if (!there || !there->GetUid() || there->GetUid()->GetValue().isEmpty())
        return 0;
    QList<int> held = heldBy(receiver).values(there->GetUid()->GetValue());
    std::ranges::sort(held);
    for (int index : held) {
        const CEntity& entity = *m_pShadow->entities().at(index);
        const CEntry* entry = entity.entry[side].get();
        if (!entry || m_writtenAhead.contains(entry))
            continue;
        const std::int16_t action = entry->GetAction();
        // The sweep of a write mode that has one for each action is the entry's own.
        const std::int16_t sweep = writeMode == 1 ? action : 0;
        if ((action != kAmd && action != kDel)
            || !isToBeWritten(entity, entry, side, writeMode, sweep))
            continue;
        m_writtenAhead.insert(entry);
        if (action == kDel) {
            if (const std::int32_t inner = writeHeldChanges(index, side, writeMode); inner < 0)
                return inner;
            if (holdsWhatStays(index, side)) {
                keepFolder(index, side);
                continue;
            }
        }
        if (const std::int32_t written = writeEntry(index, side, writeMode, sweep); written < 0)
            return written;
    }
    return 0;
}

const QMultiHash<QString, int>& CSynch::heldBy(int receiver)
{
    std::optional<QMultiHash<QString, int>>& held = m_heldBy[std::size_t(receiver)];
    if (held)
        return *held;
    held.emplace();
    const CEntityArray& entities = m_pShadow->entities();
    for (int index = 0; index < entities.size(); ++index) {
        const CEntity& entity = *entities.at(index);
        const CEntry* there = entity.entry[receiver].get();
        if (entity.type != kBookmarks || !there || !there->GetData())
            continue;
        const CvProperty* parent = there->GetData()->Find(u"X-VOSSA-PARENT-UID"_qs);
        if (parent && !parent->GetValue().isEmpty())
            held->insert(parent->GetValue(), index);
    }
    return *held;
}

bool CSynch::isToBeWritten(const CEntity& entity, const CEntry* entry, int side,
                           std::int16_t writeMode, std::int16_t sweep) const
{
    if (!entry || entry->GetAction() == kSrc || entry->GetAction() == kDtd)
        return false;
    const std::int16_t action = entry->GetAction();
    if (writeMode == 1 ? action != sweep : writeMode != 0)
        return false;
    if (const int kind = ignoreKind(action);
        kind && (m_Setup.GetIgnoreFlags(side, kind) & (1u << entity.type)))
        return false;
    if (entry->GetHoldMark() != 0)
        return false;
    if ((action == kIns || action == kDel) && (entry->GetFilterWord() & kOutsideWindow))
        return false;
    if (action == kAmd && entry->GetFilterWord() == kFilterExactlyThree)
        return false;
    return true;
}

std::int32_t CSynch::writeEntry(int index, int side, std::int16_t writeMode, std::int16_t sweep)
{
    CEntity& entity = *m_pShadow->entities().at(index);
    CEntry* entry = entity.entry[side].get();
    if (!isToBeWritten(entity, entry, side, writeMode, sweep))
        return 0;
    const int receiver = 1 - side;
    const int type = entity.type;
    const std::int16_t action = entry->GetAction();
    const bool toPhone = hasPhoneSide(receiver);
    CvData& data = *entry->GetData();

    bool fieldLevel = action == kAmd && !toPhone;
    bool flagged = false;
    if (action == kAmd && toPhone && (m_Setup.GetFieldLevel(0) & (1u << type))) {
        fieldLevel = !hasRepeatedConflict(data);
        if (fieldLevel) {
            flagged = true;
            if (type == kContacts) {
                if (CvProperty* name = data.Find(u"N"_qs))
                    name->SetNumber(1);
            }
        }
    } else if (type == kEmail && onlyStatusChanged(data)) {
        fieldLevel = true;
        flagged = true;
    }
    if (type == kBookmarks)
        fieldLevel = false;

    auto stream = platform::createMemoryStream();
    writeOutgoing(stream.get(), entity, *entry, receiver, action, fieldLevel);
    const QString member = toPhone ? u"WriteSource2"_qs : u"WriteSource"_qs;
    TraceStream(stream.get(), receiver, member, type, action, u"Out"_qs);

    CSynchApp& module = CSynchApp::instance();
    const QString& stage = writingStageText(receiver, type);
    if (!stage.isEmpty())
        m_pProgress->SetStageText(-1, stage);
    m_pProgress->SetSynchText(FormatText(
        module.string(kStringWriting),
        {DescribeEntry(&data, type, m_Setup.GetRunFlags(side), false, module.resources())}));
    const CEntry* receiving = entity.entry[receiver].get();
    const QString display = DescribeEntry(receiving ? receiving->GetData() : nullptr, type,
                                          m_Setup.GetRunFlags(receiver), true, module.resources());
    std::int32_t result = 0;
    if (toPhone) {
        entry->SetRunWord(flagged ? 1 : 0);
        auto call = engineCall(engineKey(0, type), member);
        result = m_pPhoneApp->writeSource(sink(), stream.get(), std::int16_t(type),
                                          std::int16_t(action | (flagged ? kFieldLevelFlag : 0)),
                                          m_pShadow->shadowTime(receiver, type));
    } else if (EngineDriver* engine = m_pEngine[receiver][type].get()) {
        auto call = engineCall(engineKey(receiver, type), member);
        result = engine->writeSource(sink(), stream.get(), std::int16_t(type), action,
                                     m_pShadow->shadowTime(receiver, type));
    } else {
        return 0;
    }
    if (result == 0 || result == kWritten) {
        nameNotRepeated(entity, side);
        nameDueFromStart(entity, *entry, side);
    }

    if (toPhone && result == kSynchApp2ChangeKept) {
        settleKeptChange(index, entity, *entry);
        result = 0;
    } else if (result == kWritten) {
        stream->seek(0, platform::SeekOrigin::Start);
        std::unique_ptr<CvStream> reader = openAnswer(stream.get(), receiver, type, false);
        int read = 0;
        std::unique_ptr<CEntry> stored = reader->ReadEntry(0, &read);
        if (stored && stored->GetUid()) {
            entry->SetCompanion1(stored->GetUid()->Clone());
            const bool toldWhatItKeeps = stored->GetData() && stored->GetData()->GetCount() > 0;
            // A folder's or a message's place is told by the ids that the phone gave its
            // folders, which a name sent under would stand for.
            if (action == kIns && type != kBookmarks && type != kEmail)
                placeSentInsertion(index, receiver, entity, toldWhatItKeeps ? *stored : *entry,
                                   *stored->GetUid());
        }
        result = read < 0 ? read : 0;
    } else {
        TraceStream(stream.get(), receiver, member, type, action, u"In"_qs);
        // The side holds the item now; so must the file, before anything else can happen. A
        // first run, which pairs what both sides hold, leaves it to the commits, and so does a
        // mail, which a store may send only at the run's end: one that a cut run left unsent
        // is paired again by the next run, which sends it.
        const bool journaled = m_writeInterval == 1 && type != kEmail;
        const bool commitDue = m_commitClock.hasExpired(kCommitInterval);
        CommitWrittenEntry(result, stream.get(), index, side, receiver, commitDue && !journaled,
                           entity, *entry, display, member);
        if (result == 0 && journaled) {
            result = journalWrittenEntry();
            // Journaled first, the entry outlives a commit that fails.
            if (result == 0 && commitDue)
                result = WriteSetup();
        }
        if (commitDue)
            m_commitClock.restart();
    }
    ++m_written;
    m_pProgress->SetValue(std::int16_t(m_written));
    return result;
}

void CSynch::nameNotRepeated(const CEntity& entity, int side)
{
    const auto warning = m_notRepeatedWarnings.find(carriedItemOf(entity, side));
    if (warning == m_notRepeatedWarnings.end())
        return;
    m_pProgress->LogEx(kLogWrn, entity.type, side, 0,
                       CSynchApp::instance().string(kStringErrorTitle), warning->second, {});
    m_notRepeatedWarnings.erase(warning);
}

/// Whether the series went nowhere in this run as it lies outside the window: still new there,
/// or let go of with its pair.
bool CSynch::leftOutsideWindow(const FirstDayGiven& given)
{
    if (m_pShadow->leftOutsideWindow(given.side, given.type, given.uid))
        return true;
    const CEntryMap* filed = m_pShadow->uidMap(given.side, given.type);
    const CEntry* entry = filed ? filed->value(given.uid, nullptr) : nullptr;
    return entry && entry->GetAction() == kIns && (entry->GetFilterWord() & kOutsideWindow);
}

/// A new series of the PC that goes across as its first occurrence alone, where that occurrence
/// lies before the calendar window and its later days may reach into it, is not carried at all:
/// the run names it, for the phone lacks the whole series. The phone's own engine names such a
/// series of the phone.
void CSynch::nameSeriesBeforeWindow()
{
    CSynchApp& module = CSynchApp::instance();
    for (const FirstDayGiven& given : m_firstDaysGiven) {
        const QString windowStart = m_Setup.GetStartTimeText(given.type);
        const bool endsBefore = !given.lastDay.isEmpty() && given.lastDay < windowStart;
        if (given.side != kPcNode || given.start.isEmpty() || given.start >= windowStart
            || endsBefore || !leftOutsideWindow(given))
            continue;
        m_pProgress->LogEx(kLogWrn, given.type, given.side, 0, module.string(kStringErrorTitle),
                           FormatText(module.string(kStringSeriesBeforeWindow), {given.summary}),
                           {});
    }
    m_firstDaysGiven.clear();
}

/// The receiving side gets a due date that the to-do's own store does not hold: with the
/// insertion, and again where the to-do's start, and so that date, moved.
void CSynch::nameDueFromStart(const CEntity& entity, const CEntry& entry, int side)
{
    const auto marked = m_dueFromStart.find(carriedItemOf(entity, side));
    if (marked == m_dueFromStart.end())
        return;
    const CvProperty* due = entry.GetData()->Find(u"DUE"_qs);
    if (entry.GetAction() != kIns && !(due && due->GetNumber() != 0))
        return;
    m_dueFromStart.erase(marked);
    CSynchApp& module = CSynchApp::instance();
    const int type = entity.type;
    const QString title =
        DescribeEntry(entry.GetData(), type, m_Setup.GetRunFlags(side), false, module.resources());
    const QString text = FormatText(module.string(kStringDueFromStart),
                                    {title, displayName(1 - side, type), displayName(side, type)});
    // A record warning carries its data type second, by which the log files and shows it.
    m_pProgress->LogEx(kLogWrnUpd, 0, std::int16_t(type), 0, module.string(kStringErrorTitle), text,
                       {});
}

/// An insertion handed to the phone side, whose outcome comes only with the phone's answers:
/// the receiving entry takes the id that the item was sent under and what the phone side said
/// it will keep of it (what was sent, when it said nothing), so that a run that ends before the
/// answers still knows the item when the phone gives its own id for that one in a later session,
/// and knows it by its contents when the phone reports it. What the phone cannot keep is never
/// claimed for it: a later report without it is no removal.
void CSynch::placeSentInsertion(int index, int receiver, CEntity& entity, const CEntry& sent,
                                const CvProperty& sentUnder)
{
    auto placed = std::make_unique<CEntry>(kSrc, sent.GetType());
    placed->SetUid(sentUnder.Clone());
    auto data = std::make_unique<CvData>(sent.GetData()->GetType());
    for (const auto& property : sent.GetData()->Properties()) {
        auto copy = property->Clone();
        copy->SetNumber(0);
        data->AddProperty(std::move(copy));
    }
    data->UpdateHash();
    placed->SetData(std::move(data));
    CEntry* entry = placed.get();
    bool changed = false;
    if (m_pShadow->ReplaceEntry(receiver, placed, entity, changed) != 0)
        return;
    if (isMapped(receiver, entity.type))
        CShadow::NumberMappedProperties(entity.type, *entry,
                                        m_MapSetup.GetMapEntriesIn(receiver, entity.type));
    m_pShadow->streamChanged(entity, index);
    m_insertionsToSave = true;
}

std::int32_t CSynch::saveSentInsertions()
{
    if (!m_insertionsToSave)
        return 0;
    m_insertionsToSave = false;
    if (const std::int32_t saved = saveSetup(); saved < 0)
        return saved;
    return WriteSetup();
}

void CSynch::writeOutgoing(platform::IStream* stream, CEntity& entity, CEntry& entry, int receiver,
                           std::int16_t action, bool fieldLevel)
{
    const int type = entity.type;
    CvStream writer(stream);
    const auto bit = std::uint16_t(1u << type);
    const bool bare = BeginOutgoing(writer, m_Setup, receiver, type);
    const std::int32_t kind = entry.GetData()->GetType();
    writer.WriteBegin(kind);
    if (bare)
        writer.WriteValue({VersionLine(type)});
    const CEntry* receiving = entity.entry[receiver].get();
    if (action != kIns && receiving && receiving->GetUid())
        writer.WriteProperty(receiving->GetUid());
    if (action != kDel || type == kBookmarks) {
        const std::vector<CompanionList> companions = CompanionsOf(type);
        MergeRequest request;
        request.data = entry.GetData();
        request.fieldLevel = fieldLevel;
        request.insert = action == kIns;
        request.mailMode = entry.GetAttachmentWord();
        request.targetCopy = receiving ? receiving->GetData() : nullptr;
        request.companions = fieldLevel && !companions.empty() ? &companions : nullptr;
        request.parentUid = translatedParent(entity, entry, receiver, fieldLevel);
        if (m_MapSetup.GetIsMapped(receiver) & bit)
            request.mapTemplates = m_MapSetup.GetMapEntriesOut(receiver, type);
        WriteMerged(writer, request);
    }
    writer.WriteEnd(kind);
    EndOutgoing(writer, type);
}

/// A bookmark's parent as the receiving side knows it: by the id that side gave the folder, or,
/// for a folder handed to the phone in this run and not yet answered, by the id that it was sent
/// under, which names that folder alone where its path may name another of the same name.
QString CSynch::translatedParent(const CEntity& entity, const CEntry& entry, int receiver,
                                 bool fieldLevel)
{
    if (entity.type != kBookmarks)
        return {};
    const CvProperty* parent = entry.GetData()->Find(u"X-VOSSA-PARENT-UID"_qs);
    if (!parent || parent->GetValue().isEmpty() || (fieldLevel && !parent->GetNumber()))
        return {};
    const int side = 1 - receiver;
    CEntryMap* map = m_pShadow->uidMap(side, kBookmarks);
    const CEntry* parentEntry = map ? map->value(parent->GetValue(), nullptr) : nullptr;
    const CEntity* parentEntity = parentEntry ? m_pShadow->entityOf(parentEntry) : nullptr;
    const CEntry* there = parentEntity ? parentEntity->entry[receiver].get() : nullptr;
    if (there && there->GetUid() && !there->GetUid()->GetValue().isEmpty())
        return there->GetUid()->GetValue();
    return parentEntry ? sentUnder(*parentEntry) : QString();
}

/// The id that an insertion was handed over under while the receiving side's answer is due.
QString CSynch::sentUnder(const CEntry& entry)
{
    const auto* given = dynamic_cast<const CvProperty*>(entry.GetCompanion1());
    return entry.GetAction() == kIns && given ? given->GetValue() : QString();
}

} // namespace synch
