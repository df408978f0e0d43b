// Matching reported entries to the shadow by their UID, and merging them property by property.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/names.h"
#include "sync/synch/shadow/summary.h"

#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapentry.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/todostate.h"

#include "platform/codepage.h"

#include <algorithm>
#include <map>

using namespace syncmodel;

namespace synch {

namespace {

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

bool hasProperties(const CEntry& entry)
{
    return entry.GetData() && entry.GetData()->GetCount() > 0;
}

/// Whether the report holds the whole entry, and not only what changed or its deletion.
bool givesItWhole(const CEntry& report)
{
    return report.GetAction() == kSrc || report.GetAction() == kIns;
}

const CMapData* mapDataOf(const CvProperty& property)
{
    return dynamic_cast<const CMapData*>(property.GetLink());
}

/// The parameter texts under which a map may list the property, most exact first: as it
/// stands without its transfer tokens, then without the tokens that tell no values apart, then
/// both again with its "TYPE=" lists written as bare tokens, so that TEL;TYPE=CELL finds the
/// map's TEL;CELL. The property itself keeps its parameters.
QStringList mapKeysOf(const CvProperty& property)
{
    const QString plain = StripTransferParameters(property);
    const QString split = SplitTypeParameters(plain);
    QStringList keys{plain, GetComparableParameters(property), split,
                     GetComparableParameters(CvProperty(property.GetName(), split))};
    keys.removeDuplicates();
    return keys;
}

bool sameMapState(const CvProperty& a, const CvProperty& b)
{
    const CMapData* first = mapDataOf(a);
    const CMapData* second = mapDataOf(b);
    if (!first || !second)
        return !first && !second;
    return first->GetMapId() == second->GetMapId();
}

bool isChanged(const CvProperty& property)
{
    return property.GetNumber() != 0;
}

void markChanged(CvProperty& property, bool changed = true)
{
    property.SetNumber(changed ? 1 : 0);
}

/// The starts of the entry as the shadow holds it and as the side reports it, by which an alarm
/// or a repeat is compared.
struct Starts
{
    QString held;
    QString reported;
};

/// Whether a side reports the value that the shadow holds. A body given back with other white
/// space at its ends is the same text: phones keep it without, or close its last line with a line
/// end. An alarm, a repeat rule or its exception dates given back in a form of the side's own,
/// such as a count of occurrences as the day of the last or a day as its moment in UTC, is the
/// same where it holds the same in substance.
bool reportsTheSameValue(const CvProperty& held, const CvProperty& reported, const Starts& starts)
{
    if (held.GetHash() == reported.GetHash())
        return true;
    if (reported.GetName() == u"BODY")
        return SameInSubstance(held, reported);
    return IsAlarmOrRepeat(reported.GetName())
           && ValueInSubstance(held, starts.held) == ValueInSubstance(reported, starts.reported);
}

/// The first property of the list with the same name and the same parameters without their
/// transfer tokens, or −1. The merge tells a "TYPE=" list from its bare tokens: a line that a side
/// gives in another form replaces the shadow's one as a removal and an addition.
int findSame(const CvPropertyArray& list, const CvProperty& property)
{
    const QString parameters = StripTransferParameters(property);
    for (int index = 0; index < list.GetSize(); ++index) {
        const CvProperty& candidate = *list.GetAt(index);
        if (candidate.GetName() == property.GetName()
            && StripTransferParameters(candidate) == parameters)
            return index;
    }
    return -1;
}

std::unique_ptr<CvProperty> copyWithMapData(const CvProperty& property)
{
    auto copy = property.Clone();
    if (const CMapData* data = mapDataOf(property))
        copy->SetLink(std::make_unique<CMapData>(*data));
    return copy;
}

int firstNamed(const CvPropertyArray& list, const QString& name)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        if (list.GetAt(index)->GetName() == name)
            return index;
    }
    return -1;
}

} // namespace

std::shared_ptr<const CvData> CShadow::copyOf(const CvData& data)
{
    auto copy = std::make_shared<CvData>(data.GetType());
    for (int index = 0; index < data.GetCount(); ++index)
        copy->AddProperty(copyWithMapData(*data.GetAt(index)));
    return copy;
}

std::unique_ptr<CvData> CShadow::copyInCodePage(const CvData& data)
{
    auto copy = std::make_unique<CvData>(data.GetType());
    bool replaced = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        std::unique_ptr<CvProperty> property = copyWithMapData(*data.GetAt(index));
        if (!platform::fitsSystemCodePage(property->GetValue())) {
            property->SetValue(
                platform::fromSystemCodePage(platform::toSystemCodePage(property->GetValue())));
            replaced = true;
        }
        copy->AddProperty(std::move(property));
    }
    return replaced ? std::move(copy) : nullptr;
}

CEntity* CShadow::entityOf(const CEntry* entry) const
{
    return m_entityOf.value(entry, nullptr);
}

QString CShadow::newEntityId(int type)
{
    return ShadowStreamName(type, m_nextStream[type]++);
}

int CShadow::FileEntry(int side, std::unique_ptr<CEntry>& entry, int type, CEntry** matched)
{
    forgetChildrenByParent();
    if (matched)
        *matched = nullptr;
    CEntryMap* map = m_uidMap[side][type].get();
    const QString uid = uidOf(*entry);
    if (uid.isEmpty() || !map) {
        entry.reset();
        return 0;
    }
    CEntry* stored = map->value(uid, nullptr);
    if (stored && deviceBeganAfresh(type) && side == m_slow.deviceSide && entry->GetAction() != kDel
        && entry->GetData()->GetHash() != stored->GetData()->GetHash()
        && !m_givenTheirIds.contains(stored) && !sameItem(*stored, *entry, type)) {
        // A device that lost its records gives their ids to new ones: the shadow's entry of the
        // id goes unreported and comes apart from its pair, and the report is a new item. An id
        // that the device gave in answer to an insertion names that insertion, whatever the
        // item holds since; so does every id of a device that kept its records.
        map->remove(uid);
        stored = nullptr;
    }
    if (!stored) {
        const std::int16_t action = entry->GetAction();
        if (action == kUnd || action == kAmd || (action == kDel && !hasProperties(*entry))) {
            entry.reset();
            return 0;
        }
        m_dirty = true;
        auto entity = std::make_unique<CEntity>(std::int16_t(type), newEntityId(type),
                                                entry->GetData()->GetType());
        if (action == kSrc)
            entry->SetAction(kIns);
        CEntry* reported = entry.get();
        entity->entry[side] = std::move(entry);
        entity->RebuildSummary(side, *m_setup, *m_maps);
        CEntity* added = m_entities.add(std::move(entity));
        for (const auto& own : added->entry)
            m_entityOf.insert(own.get(), added);
        map->insert(uid, reported);
        return 0;
    }

    bool changed = entry->GetData()->GetHash() != stored->GetData()->GetHash();
    std::int16_t action = kDel;
    switch (entry->GetAction()) {
    case kDel:
        if (changed && !hasProperties(*entry))
            changed = false;
        break;
    case kUnd:
        changed = false;
        action = stored->GetAction() == kShd ? std::int16_t(kSrc) : stored->GetAction();
        break;
    default:
        if (!changed && entry->GetAction() == kSrc && stored->GetAction() == kShd)
            action = kSrc;
        else if (stored->GetAction() == kIns)
            action = kIns;
        else
            action = kAmd;
        break;
    }
    if (action != kSrc)
        m_dirty = true;
    stored->SetNew(1);
    stored->SetAction(action);
    if (changed && isSlow(type)) {
        m_beforeReport.insert(stored, copyOf(*stored->GetData()));
        mergeSlowReport(*entry, *stored, side, type);
    } else if (changed && side == m_slow.deviceSide && givesItWhole(*entry)) {
        // The shadow's entry of the device holds what was sent to it until the device gives the
        // item back, as it does after a run cut short: a line that the device gives in its own
        // form, holding in substance what was sent, is no change.
        SlowMerge inItsOwnForm{type};
        inItsOwnForm.heldDone = DoneStateOf(*stored->GetData()).value_or(false);
        mergeReport(*entry, *stored, side, &inItsOwnForm);
    } else if (changed) {
        mergeReport(*entry, *stored, side, nullptr);
    }
    stored->GetData()->UpdateHash();
    if (stored->GetAction() == kIns)
        rebuildSummariesOf(side, stored);
    entry.reset();
    if (matched)
        *matched = stored;
    return 0;
}

void CShadow::mergeReport(CEntry& report, CEntry& stored, int side, const SlowMerge* slow)
{
    CvPropertyArray& reported = report.GetData()->Properties();
    CvPropertyArray& kept = stored.GetData()->Properties();
    // An amendment that leaves the start as it was reports none.
    const QString start = StartOf(kept);
    const Starts starts{start, StartOf(reported).isEmpty() ? start : StartOf(reported)};
    const bool amendment = report.GetAction() == kAmd;
    if (amendment) {
        // Only what changed was reported: it goes into the shadow's record.
        while (!reported.IsEmpty()) {
            std::unique_ptr<CvProperty> property = reported.TakeAt(0);
            const int same = findSame(kept, *property);
            if (same < 0) {
                markChanged(*property, !IsZoneLine(property->GetName()));
                kept.Add(std::move(property));
                continue;
            }
            const CvProperty& old = *kept.GetAt(same);
            if (reportsTheSameValue(old, *property, starts) && sameMapState(old, *property))
                continue;
            markChanged(*property, !IsZoneLine(property->GetName()));
            kept.RemoveAt(same);
            kept.InsertAt(same, std::move(property));
        }
        return;
    }

    const CvData none(report.GetData()->GetType());
    const QSet<QString> heldNames =
        slow ? namesHeld(kept, slow->lastRun ? *slow->lastRun : none) : QSet<QString>();
    for (int index = 0; index < reported.GetSize(); ++index) {
        CvProperty& property = *reported.GetAt(index);
        if (slow) {
            // A line that is no change keeps the form in which the shadow knew it, in which the
            // other side's engine finds it when it is written there.
            if (auto unchanged = takeUnchangedInSlowRun(property, kept, heldNames, *slow, side)) {
                if (*unchanged) {
                    reported.RemoveAt(index);
                    reported.InsertAt(index, std::move(*unchanged));
                }
                continue;
            }
        }
        const int same = findSame(kept, property);
        // The side's zone lines name the clock of its times: they are kept as it gives them,
        // but what the other side learns of is its times.
        const bool zone = IsZoneLine(property.GetName());
        if (same < 0) {
            // A line that holds nothing adds nothing to a record that had none.
            markChanged(property, !zone && !HoldsNothing(property));
            continue;
        }
        const CvProperty& old = *kept.GetAt(same);
        if (isChanged(old) || !reportsTheSameValue(old, property, starts)
            || !sameMapState(old, property))
            markChanged(property, !zone);
        kept.RemoveAt(same);
    }
    // What the full record no longer holds was removed: it goes back flagged and empty, so that
    // the other side loses it too; a line that the side never gives stays as it was.
    if (stored.GetAction() != kDel) {
        while (!kept.IsEmpty()) {
            std::unique_ptr<CvProperty> held = copyWithMapData(*kept.GetAt(0));
            kept.RemoveAt(0);
            const Absence absence = absenceOf(*held, *report.GetData(), side, slow);
            if (absence == Absence::kNothingLost)
                continue;
            if (absence == Absence::kRemoved) {
                held->SetValue({});
                markChanged(*held);
            }
            const int before = firstNamed(reported, held->GetName());
            if (before < 0)
                reported.Add(std::move(held));
            else
                reported.InsertAt(before, std::move(held));
        }
    }
    auto data = std::make_unique<CvData>(report.GetData()->GetType());
    for (int index = 0; index < reported.GetSize();)
        data->Properties().Add(reported.TakeAt(index));
    data->UpdateHash();
    stored.SetData(std::move(data));
}

void CShadow::rebuildSummariesOf(int side, const CEntry* entry)
{
    if (CEntity* entity = entityOf(entry))
        entity->RebuildSummary(side, *m_setup, *m_maps);
}

int CShadow::ApplyClientId(int side, std::unique_ptr<CEntry> entry, int type)
{
    const QString uid = uidOf(*entry);
    CEntryMap* map = m_uidMap[side][type].get();
    CEntry* stored = map && !uid.isEmpty() ? map->value(uid, nullptr) : nullptr;
    if (!stored)
        return 0;
    CvPropertyArray& properties = entry->GetData()->Properties();
    const int clientId = firstNamed(properties, u"X-VOSSA-CLIENTID"_qs);
    if (clientId < 0)
        return 0;
    std::unique_ptr<CvProperty> identifier = properties.TakeAt(clientId);
    // An id that names another entry already came for an item sent under the same name in an
    // earlier session, whose names begin again after a run that was cut short.
    if (const CEntry* named = map->value(identifier->GetValue(), nullptr); named && named != stored)
        return 0;
    identifier->SetName(stored->GetUid() ? stored->GetUid()->GetName() : u"UID"_qs);
    identifier->UpdateHash();
    map->remove(uid);
    map->insert(identifier->GetValue(), stored);
    stored->SetUid(std::move(identifier));
    m_givenTheirIds.insert(stored);
    // The id of an insertion whose outcome a run cut short never took: the item is there, as it
    // was sent. What its side changed since, in a report already filed, goes across to it.
    if (CEntity* entity = entityOf(stored)) {
        CEntry& sender = *entity->entry[1 - side];
        if (sender.GetAction() == kIns) {
            if (!sender.IsNew())
                sender.SetAction(kShd);
            else
                sender.SetAction(markChangesSinceSent(sender) ? kAmd : kSrc);
            m_dirty = true;
        }
    }
    return 0;
}

int CShadow::ReplaceEntry(int side, std::unique_ptr<CEntry>& entry, CEntity& entity, bool& changed)
{
    changed = false;
    if (uidOf(*entry).isEmpty()) {
        entry.reset();
        return 1;
    }
    m_dirty = true;
    CEntry* stored = entity.entry[side].get();
    const CEntry* other = entity.entry[1 - side].get();
    if (!other || !stored)
        return 0;
    if (other->GetRunWord() == 0 && stored->GetAction() == kSrc)
        changed = entry->GetData()->GetHash() != stored->GetData()->GetHash();
    else
        mergeReturned(*entry, *stored, *other, changed);

    CEntryMap* map = m_uidMap[side][entity.type].get();
    // A folder that the write gave another key, as one that a store keys by its path and moved,
    // is still the folder of what it holds.
    if (entity.type == kBookmarks)
        repointChildren(side, *stored, uidOf(*stored), uidOf(*entry));
    // Another entry may hold the same name, sent under it in an earlier session.
    unmap(side, entity.type, *stored);
    m_entityOf.remove(stored);
    m_handedOver.remove(stored);
    m_givenTheirIds.remove(stored);
    if (other->GetFilterWord() & kOutsideWindow)
        entry->SetFilterWord(std::int16_t(entry->GetFilterWord() | kOutsideWindow));
    CEntry* returned = entry.get();
    entity.entry[side] = std::move(entry);
    entity.summary->Build(*m_setup);
    m_entityOf.insert(returned, &entity);
    if (map)
        map->insert(uidOf(*returned), returned);
    followPlaceOf(side, entity);
    return 0;
}

void CShadow::mergeReturned(CEntry& returned, CEntry& stored, const CEntry& other, bool& changed)
{
    const bool fieldLevel = other.GetRunWord() != 0;
    const int storedCount = stored.GetData()->GetCount();
    returned.SetAction(stored.GetAction());
    // A write to the phone whose outcome is still to be asked stays pending: the entry that the
    // other side returns now takes its place, and without the phone's uid the outcome would never
    // be filed, so that the next run would write the phone again.
    const auto* pending = dynamic_cast<const CvProperty*>(stored.GetCompanion1());
    returned.SetCompanion1(pending ? pending->Clone() : std::unique_ptr<CObject>());
    returned.SetCompanion2(std::unique_ptr<CObject>());
    returned.SetMarkWord(stored.GetMarkWord());
    returned.SetRunWord(stored.GetRunWord());

    CvPropertyArray& given = returned.GetData()->Properties();
    CvPropertyArray& kept = stored.GetData()->Properties();
    const CvPropertyArray& otherSide = other.GetData()->Properties();
    for (int index = 0; index < given.GetSize();) {
        CvProperty& property = *given.GetAt(index);
        const int same = findSame(kept, property);
        bool differs = same < 0;
        bool stays = true;
        if (same >= 0 && !isChanged(*kept.GetAt(same)) && !fieldLevel) {
            differs = kept.GetAt(same)->GetHash() != property.GetHash();
        } else if (same >= 0) {
            differs = kept.GetAt(same)->GetHash() != property.GetHash();
            if (!changed)
                changed = differs;
            markChanged(property, isChanged(*kept.GetAt(same)));
            kept.RemoveAt(same);
            if (fieldLevel) {
                kept.InsertAt(same, given.TakeAt(index));
                stays = false;
            }
        }
        if (stays && !isChanged(property) && differs) {
            changed = true;
            const int twin = findSame(otherSide, property);
            if (twin >= 0 && !isChanged(*otherSide.GetAt(twin)))
                markChanged(property);
        }
        if (stays)
            ++index;
    }
    while (!kept.IsEmpty()) {
        std::unique_ptr<CvProperty> rest = kept.TakeAt(0);
        if (fieldLevel)
            given.Add(std::move(rest));
        else if (isChanged(*rest))
            given.Add(copyWithMapData(*rest));
    }
    if (!changed)
        changed = returned.GetData()->GetCount() < storedCount;
    returned.GetData()->UpdateHash();
}

int CShadow::NumberMappedProperties(int, CEntry& entry, const CMapEntry* map)
{
    if (!map)
        return 1;
    CvPropertyArray& properties = entry.GetData()->Properties();
    std::vector<CvProperty*> mapped;
    for (int index = 0; index < properties.GetSize(); ++index) {
        CvProperty& property = *properties.GetAt(index);
        property.SetLink(nullptr);
        int start = 0;
        int end = 0;
        map->FindNameRange(property.GetName(), start, end);
        const CvData* sources = map->GetData();
        auto look = [&](const QString& parameters) -> const CMapData* {
            for (int at = start; at < end; ++at) {
                const CvProperty* source = sources->GetAt(at);
                if (source->GetName() == property.GetName()
                    && source->GetParameters() == parameters)
                    return mapDataOf(*source);
            }
            return nullptr;
        };
        const CMapData* found = nullptr;
        for (const QString& parameters : mapKeysOf(property)) {
            found = look(parameters);
            if (found)
                break;
        }
        if (!found)
            continue;
        auto data = std::make_unique<CMapData>(*found);
        data->assigned = 0;
        property.SetLink(std::move(data));
        mapped.push_back(&property);
    }
    auto dataOf = [](CvProperty* property) { return static_cast<CMapData*>(property->GetLink()); };
    // Filled values before empty ones, each in the order of its map instance.
    auto orderKey = [&](CvProperty* property) {
        return dataOf(property)->instance + 1 + (property->GetValue().isEmpty() ? 16 : 0);
    };
    // Within the places that one map index holds, its properties go in order of their keys.
    std::map<std::uint16_t, std::vector<std::size_t>> places;
    for (std::size_t at = 0; at < mapped.size(); ++at)
        places[dataOf(mapped[at])->index].push_back(at);
    for (const auto& [index, positions] : places) {
        std::vector<CvProperty*> group;
        for (std::size_t position : positions)
            group.push_back(mapped[position]);
        std::stable_sort(group.begin(), group.end(),
                         [&](CvProperty* a, CvProperty* b) { return orderKey(a) < orderKey(b); });
        for (std::size_t at = 0; at < positions.size(); ++at)
            mapped[positions[at]] = group[at];
    }
    for (std::size_t at = 0; at < mapped.size(); ++at) {
        CMapData* first = dataOf(mapped[at]);
        if (first->assigned)
            continue;
        first->instance = 0;
        first->assigned = 1;
        std::uint16_t next = 1;
        for (std::size_t later = at + 1; later < mapped.size(); ++later) {
            CMapData* data = dataOf(mapped[later]);
            if (!data->assigned && data->index == first->index) {
                data->instance = next++;
                data->assigned = 1;
            }
        }
    }
    return mapped.empty() ? 1 : 0;
}

void SummariseEntry(CvSummary& summary, const CvData* data, int type, const CSynchSetup& setup,
                    const CMapSetup& maps)
{
    summary.Build(setup);
    for (int index = 0; data && index < data->GetCount(); ++index) {
        const CvProperty& property = *data->GetAt(index);
        if (const CMapData* mapData = mapDataOf(property)) {
            QString name;
            QString parameters;
            if (maps.GetTargetProperty(type, mapData, name, parameters))
                summary.AddValue(name, parameters, property.GetValue());
            continue;
        }
        summary.AddValue(property.GetName(), property.GetParameters(), property.GetValue());
    }
}

void CEntity::RebuildSummary(int side, const CSynchSetup& setup, const CMapSetup& maps)
{
    if (const CEntry* own = entry[side].get())
        SummariseEntry(*summary, own->GetData(), type, setup, maps);
}

} // namespace synch
