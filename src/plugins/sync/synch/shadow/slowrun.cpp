// A slow run: each side reports every entry whole, and a device in a form of its own. What of a
// report is a change is told by its content, not by its form.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/summary.h"

#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/todostate.h"

#include <algorithm>
#include <functional>

using namespace syncmodel;

namespace synch {

namespace {

/// The length of a day's text, "YYYYMMDD".
constexpr int kDayLength = 8;

/// The first property of the list that holds the same as `property` in substance and that no
/// earlier run left to be carried (a property's number is 1 while its change waits), or −1.
int findAlike(const CvPropertyArray& list, const CvProperty& property)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        const CvProperty& candidate = *list.GetAt(index);
        if (candidate.GetNumber() == 0 && SameInSubstance(candidate, property))
            return index;
    }
    return -1;
}

/// The keys that tell one contact, appointment, to-do or bookmark from another, where the others
/// (a contact's company, a to-do's categories, a bookmark's folder) are shared by many.
const QString kIdentifyingKeys[] = {u"N"_qs,   u"SUMMARY"_qs, u"DTSTART"_qs,
                                    u"DUE"_qs, u"TITLE"_qs,   u"URL"_qs};

bool sharesAnIdentifyingKey(const CvSummary& a, const CvSummary& b)
{
    for (const QString& name : kIdentifyingKeys) {
        if (a.sharesKey(b, name))
            return true;
    }
    return false;
}

/// The first property of the list, left by no earlier run to be carried, whose value
/// `property`'s value begins and falls short of, or −1: a device that holds fewer characters than
/// the other side gives back the start of the value.
int findCutShort(const CvPropertyArray& list, const CvProperty& property)
{
    const QString value = ValueInSubstance(property);
    if (value.isEmpty())
        return -1;
    for (int index = 0; index < list.GetSize(); ++index) {
        const CvProperty& candidate = *list.GetAt(index);
        const QString whole = ValueInSubstance(candidate);
        if (candidate.GetNumber() == 0 && PropertyEquals(candidate, property)
            && whole.size() > value.size() && whole.startsWith(value))
            return index;
    }
    return -1;
}

/// The names of the summary's key properties and of its numbers.
QSet<QString> keyNamesOf(const CvSummary& summary)
{
    QSet<QString> names;
    for (int index = 0; index < summary.GetCount(); ++index)
        names.insert(summary.GetAt(index)->GetName());
    if (const CvPropertyArray* numbers = summary.numberList()) {
        for (const auto& number : *numbers)
            names.insert(number->GetName());
    }
    return names;
}

bool hasPendingChanges(const CEntry& entry)
{
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        if (data.GetAt(index)->GetNumber() != 0)
            return true;
    }
    return false;
}

QStringList numberValues(const CvSummary& summary)
{
    QStringList values;
    if (const CvPropertyArray* numbers = summary.numberList()) {
        for (const auto& number : *numbers)
            values << number->GetValue();
    }
    values.sort();
    return values;
}

/// Whether the two hold the same values in every key property and the same numbers.
bool sameKeysAndNumbers(const CvSummary& a, const CvSummary& b)
{
    return a.sameKeys(b) && numberValues(a) == numberValues(b);
}

bool sharesANumber(const CvSummary& a, const CvSummary& b)
{
    const QStringList theirs = numberValues(b);
    for (const QString& number : numberValues(a)) {
        if (!number.isEmpty() && theirs.contains(number))
            return true;
    }
    return false;
}

/// Whether both hold the same text below a note's title.
bool sharesItsText(const CvData& a, const CvData& b)
{
    const CvProperty* mine = a.Find(u"BODY"_qs);
    const CvProperty* theirs = b.Find(u"BODY"_qs);
    return mine && theirs && !ValueInSubstance(*mine).trimmed().isEmpty()
           && SameInSubstance(*mine, *theirs);
}

/// The first property of the list that is the same property, a "TYPE=" list and its bare tokens
/// alike, or −1.
int findLoosely(const CvPropertyArray& list, const CvProperty& property)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        if (PropertyEquals(*list.GetAt(index), property))
            return index;
    }
    return -1;
}

QSet<QString> namesOf(const CvPropertyArray& list)
{
    QSet<QString> names;
    for (int index = 0; index < list.GetSize(); ++index)
        names.insert(list.GetAt(index)->GetName());
    return names;
}

/// Whether the property holds one moment, which a device may give in its own zone but not at
/// another time.
bool holdsAMoment(const QString& name)
{
    return name == u"DTEND" || name == u"DUE" || name == u"COMPLETED";
}

/// Whether a device gives a time of completion of its own for a to-do that the shadow's line holds
/// done: a phone that keeps whether a to-do is done, but not when, gives one that its user never
/// set, and the time that the shadow holds is the one that the to-do was done at.
bool isOwnCompletion(const CvProperty& property, const CvPropertyArray& kept, int counterpart)
{
    return property.GetName() == u"COMPLETED" && !property.GetValue().isEmpty() && counterpart >= 0
           && kept.GetAt(counterpart)->GetName() == u"COMPLETED"
           && !kept.GetAt(counterpart)->GetValue().isEmpty();
}

bool isNewCompletion(const CvProperty& property, const QSet<QString>& heldNames)
{
    return property.GetName() == u"COMPLETED" && !property.GetValue().isEmpty()
           && !heldNames.contains(property.GetName());
}

/// Whether a device gives as its to-do's status the state in which the shadow's entry held it: a
/// device that keeps whether a to-do is done, and not when, says so by its status, though the
/// to-do reached it by its time of completion, and that is no change of its user's.
bool reportsTheStateHeld(const CvProperty& property, const SlowMerge& slow)
{
    return slow.type == syncmodel::kToDos && property.GetName() == u"STATUS"
           && IsDoneStatus(property.GetValue()) == slow.heldDone;
}

/// Whether the value holds a time of day beside its day.
bool holdsATime(const QString& value)
{
    return value.size() > kDayLength && value.at(kDayLength) == u'T';
}

void addValuesNamed(QStringList& values, const CvPropertyArray& list, const QString& name)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        if (list.GetAt(index)->GetName() == name)
            values << list.GetAt(index)->GetValue();
    }
}

/// Whether the shadow's entry or the other side at the last run holds a moment of the property's
/// name and none is the property's. A day without a time, on either side, is a form of its own.
bool movedSinceTheLastRun(const CvProperty& property, const CvPropertyArray& kept,
                          const CvData* lastRun)
{
    QStringList held;
    addValuesNamed(held, kept, property.GetName());
    if (lastRun)
        addValuesNamed(held, lastRun->Properties(), property.GetName());
    if (held.isEmpty() || !holdsATime(property.GetValue())
        || !std::ranges::all_of(held, holdsATime))
        return false;
    const QString moment = InstantInUtc(property.GetValue());
    return std::ranges::none_of(
        held, [&](const QString& value) { return InstantInUtc(value) == moment; });
}

/// Whether the shadow's entry or the other side at the last run holds the alarm or repeat in
/// substance.
bool holdsTimingAlike(const CvProperty& property, const CvPropertyArray& kept,
                      const SlowMerge& slow)
{
    const QString reported = ValueInSubstance(property, slow.start);
    const auto holdsIt = [&](const CvPropertyArray& list) {
        const QString start = StartOf(list);
        for (int index = 0; index < list.GetSize(); ++index) {
            const CvProperty& held = *list.GetAt(index);
            if (held.GetName() == property.GetName() && held.GetNumber() == 0
                && ValueInSubstance(held, start) == reported)
                return true;
        }
        return false;
    };
    return holdsIt(kept) || (slow.lastRun && holdsIt(slow.lastRun->Properties()));
}

/// Whether the line is one that the device's user may remove: no key, which tells the entry, and
/// no upkeep of an application, which comes and goes of its own, but any alarm or repeat.
bool isRemovable(const CvProperty& line, const QSet<QString>& keyNames, int type)
{
    const QString& name = line.GetName();
    return !line.GetValue().isEmpty() && !keyNames.contains(name) && !IsZoneLine(name)
           && (IsAlarmOrRepeat(name) || !IsUpkeepProperty(name, type));
}

/// Whether the shadow's entry of the device holds a removable line of which the report holds
/// none and whose absence `removed` takes for a removal: the device's user removed it.
bool lostALine(const CvData& report, const CvPropertyArray& kept, const QSet<QString>& keyNames,
               int type, const std::function<bool(const CvProperty&)>& removed)
{
    for (int index = 0; index < kept.GetSize(); ++index) {
        const CvProperty& held = *kept.GetAt(index);
        if (isRemovable(held, keyNames, type) && findLoosely(report.Properties(), held) < 0
            && removed(held))
            return true;
    }
    return false;
}

/// What a slow run makes of a line that a side reports whole.
struct Verdict
{
    bool changed = false;
    /// The shadow's line that it answers to, or -1.
    int counterpart = -1;
    /// The shadow's line stays in place of the report's, in the form in which the other side's
    /// engine knows it.
    bool shadowsForm = false;
};

/// The rules of CShadow::takeUnchangedInSlowRun; `device` tells the device's side.
Verdict verdictOf(const CvProperty& property, const CvPropertyArray& kept,
                  const QSet<QString>& heldNames, const SlowMerge& slow, bool device)
{
    if (const int alike = findAlike(kept, property); alike >= 0)
        return {false, alike, true};
    const int counterpart = findLoosely(kept, property);
    // The side's own zone lines take the place of those that the shadow held.
    if (IsZoneLine(property.GetName()))
        return {false, counterpart, false};
    // A line that holds nothing adds nothing to a record that had none.
    if (counterpart < 0 && HoldsNothing(property))
        return {false, -1, false};
    // The side held it in another form, such as the last day of an all-day event for the day
    // after it.
    if (slow.lastRun && findAlike(slow.lastRun->Properties(), property) >= 0)
        return {false, counterpart, true};
    if (!device)
        return {true};
    if (reportsTheStateHeld(property, slow))
        return {false, counterpart, false};
    if (isOwnCompletion(property, kept, counterpart))
        return {false, counterpart, true};
    // The shadow's entry holds the value as the device held it, already cut to what the device
    // takes, so that a shorter one is its user's; only where it holds none is the start of the
    // other side's value taken for the device's cut of it.
    if (counterpart < 0 && slow.lastRun && findCutShort(slow.lastRun->Properties(), property) >= 0)
        return {};
    if (slow.keysKept && IsDateTimeProperty(property.GetName(), true)) {
        // A device gives the times of an entry whose keys it kept in a form of its own, but a
        // moment that it gives another than either side held is its user's, and so is a
        // completion where neither side held one: its user did the to-do.
        if (holdsAMoment(property.GetName()) && movedSinceTheLastRun(property, kept, slow.lastRun))
            return {true};
        if (isNewCompletion(property, heldNames))
            return {true};
        // Nor an alarm or a repeat that neither side held in substance.
        if (IsAlarmOrRepeat(property.GetName()) && !holdsTimingAlike(property, kept, slow))
            return {true};
        return {false, counterpart, false};
    }
    // An alarm is its user's, whatever its form: a DALARM that comes makes one that sounded show
    // the entry instead.
    if (!heldNames.contains(property.GetName()) && IsUpkeepProperty(property.GetName(), slow.type)
        && !IsAlarmOrRepeat(property.GetName()))
        return {};
    return {true};
}

} // namespace

std::unique_ptr<CvSummary> CShadow::summaryOf(const CvData& data, int type) const
{
    auto summary = std::make_unique<CvSummary>(data.GetType());
    SummariseEntry(*summary, &data, type, *m_setup, *m_maps);
    return summary;
}

bool CShadow::sameItem(const CEntry& stored, const CEntry& report, int type) const
{
    const auto before = summaryOf(*stored.GetData(), type);
    const auto after = summaryOf(*report.GetData(), type);
    // The phone's id names the item while its user changes it: a contact renamed keeps a number
    // and one whose numbers changed its name, an appointment retitled its start and one moved its
    // title, a note retitled its text. An id that a phone that lost its records gives a new one
    // brings an entry that holds none of them.
    return after->Compare(*before) != CvSummary::kDifferent || after->sameKeys(*before)
           || sharesAnIdentifyingKey(*after, *before) || sharesANumber(*after, *before)
           || sharesItsText(*report.GetData(), *stored.GetData());
}

void CShadow::mergeSlowReport(CEntry& report, CEntry& stored, int side, int type)
{
    SlowMerge slow{type, otherSideAtLastRun(stored, side)};
    slow.start = StartOf(report.GetData()->Properties());
    slow.heldDone = DoneStateOf(*stored.GetData()).value_or(false);
    slow.keysKept =
        side == m_slow.deviceSide && keepsItsKeys(*report.GetData(), stored, slow.lastRun, type);
    if (slow.keysKept && holdsNothingNewBesideItsKeys(*report.GetData(), stored, slow))
        takeUnchanged(report, stored, side, slow);
    else
        mergeReport(report, stored, side, &slow);
}

bool CShadow::keepsItsKeys(const CvData& report, const CEntry& stored, const CvData* lastRun,
                           int type) const
{
    if (hasPendingChanges(stored))
        return false;
    const auto reported = summaryOf(report, type);
    return sameKeysAndNumbers(*reported, *summaryOf(*stored.GetData(), type))
           || (lastRun && sameKeysAndNumbers(*reported, *summaryOf(*lastRun, type)));
}

bool CShadow::holdsNothingNewBesideItsKeys(const CvData& report, const CEntry& stored,
                                           const SlowMerge& slow) const
{
    const CvPropertyArray& kept = stored.GetData()->Properties();
    const CvData none(report.GetType());
    const QSet<QString> heldNames = namesHeld(kept, slow.lastRun ? *slow.lastRun : none);
    const QSet<QString> keyNames = keyNamesOf(*summaryOf(report, slow.type));
    const auto removed = [&](const CvProperty& held) {
        return absenceOf(held, report, m_slow.deviceSide, &slow) == Absence::kRemoved;
    };
    if (lostALine(report, kept, keyNames, slow.type, removed))
        return false;
    for (int index = 0; index < report.GetCount(); ++index) {
        const CvProperty& property = *report.GetAt(index);
        if (!keyNames.contains(property.GetName())
            && verdictOf(property, kept, heldNames, slow, true).changed)
            return false;
    }
    return true;
}

void CShadow::takeUnchanged(CEntry& report, CEntry& stored, int side, const SlowMerge& slow)
{
    CvPropertyArray& kept = stored.GetData()->Properties();
    const CvData none(report.GetData()->GetType());
    const QSet<QString> heldNames = namesHeld(kept, slow.lastRun ? *slow.lastRun : none);
    auto data = std::make_unique<CvData>(report.GetData()->GetType());
    CvPropertyArray& reported = report.GetData()->Properties();
    while (!reported.IsEmpty()) {
        std::unique_ptr<CvProperty> property = reported.TakeAt(0);
        auto own = takeUnchangedInSlowRun(*property, kept, heldNames, slow, side);
        if (own && *own)
            property = std::move(*own);
        property->SetNumber(0);
        data->Properties().Add(std::move(property));
    }
    // What the side never gives stays; the rest of the shadow's lines go with its entry.
    while (!kept.IsEmpty()) {
        std::unique_ptr<CvProperty> held = kept.TakeAt(0);
        if (absenceOf(*held, *data, side, &slow) == Absence::kNotGiven)
            data->Properties().Add(std::move(held));
    }
    data->UpdateHash();
    stored.SetData(std::move(data));
}

const CvData* CShadow::otherSideAtLastRun(const CEntry& stored, int side) const
{
    const CEntity* entity = entityOf(&stored);
    const CEntry* other = entity ? entity->entry[1 - side].get() : nullptr;
    if (!other)
        return nullptr;
    const auto before = m_beforeReport.constFind(other);
    return before != m_beforeReport.cend() ? before->get() : other->GetData();
}

QSet<QString> CShadow::namesHeld(const CvPropertyArray& kept, const CvData& lastRun)
{
    return namesOf(kept) + namesOf(lastRun.Properties());
}

std::optional<std::unique_ptr<CvProperty>>
CShadow::takeUnchangedInSlowRun(const CvProperty& property, CvPropertyArray& kept,
                                const QSet<QString>& heldNames, const SlowMerge& slow,
                                int side) const
{
    const Verdict verdict = verdictOf(property, kept, heldNames, slow, side == m_slow.deviceSide);
    if (verdict.changed)
        return std::nullopt;
    if (verdict.counterpart < 0)
        return std::unique_ptr<CvProperty>();
    std::unique_ptr<CvProperty> line = kept.TakeAt(verdict.counterpart);
    return verdict.shadowsForm ? std::move(line) : std::unique_ptr<CvProperty>();
}

} // namespace synch
