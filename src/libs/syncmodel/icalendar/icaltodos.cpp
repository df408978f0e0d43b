// To-dos between the calendar and the phone.

#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/vobject/importance.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/todostate.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace syncmodel {

namespace {

const QStringList kTakenFromStored = {u"DTSTART"_qs,     u"DUE"_qs,      u"SUMMARY"_qs,
                                      u"DESCRIPTION"_qs, u"LOCATION"_qs, u"PRIORITY"_qs,
                                      u"COMPLETED"_qs};
/// The texts of a to-do that go to the phone as they stand.
constexpr const char16_t* kTexts[] = {u"SUMMARY", u"DESCRIPTION", u"LOCATION"};

/// The calendar's priority that a level the phone set gives: the phone numbers its three levels
/// 1 for high, 2 for normal and 3 for low.
constexpr std::array<int, 3> kLevelPriorities = {1, 5, 6};

/// The phone's level of a calendar priority; 0 for none.
int levelOf(int priority)
{
    const std::optional<Importance> importance = ImportanceOnTheScale(priority);
    if (!importance)
        return 0;
    switch (*importance) {
    case Importance::High:
        return 1;
    case Importance::Normal:
        break;
    case Importance::Low:
        return 3;
    }
    return 2;
}

QString phonePriority(const QString& stored)
{
    const int level = levelOf(stored.toInt());
    return level == 0 ? QString() : QString::number(level);
}

/// The calendar's priority of the phone's level: the stored one while the phone kept its level,
/// so that a to-do of priority 3 stays 3; empty for a value that is no level.
QString calendarPriority(const QString& phone, const CvProperty* stored)
{
    bool number = false;
    const int level = phone.toInt(&number);
    if (!number || level < 1 || level > int(kLevelPriorities.size()))
        return {};
    if (stored && levelOf(stored->GetValue().toInt()) == level)
        return stored->GetValue();
    return QString::number(kLevelPriorities[std::size_t(level - 1)]);
}

CvProperty* first(const CEntry* entry, const char16_t* name)
{
    return FirstProperty(entry, QString::fromUtf16(name));
}

} // namespace

/// The phone's due time of the to-do: the one it sent, or else the stored one as the phone reads
/// it. Empty where neither holds one.
QString CICalHelper::phoneDueOf(const CEntry* entry, const CEntry* stored)
{
    if (const CvProperty* due = first(entry, u"DUE"))
        return due->GetValue();
    const std::unique_ptr<CvProperty> kept = DateToVCal(first(stored, u"DUE"), false);
    return kept ? kept->GetValue() : QString();
}

/// A phone gives a to-do that is only due a start at its due time; a to-do stored without a
/// start, or a new one, gets none from it.
bool CICalHelper::isPhoneOwnStart(const CvProperty& property, const CEntry* entry,
                                  const CEntry* stored)
{
    if (property.GetName() != u"DTSTART" || first(stored, u"DTSTART"))
        return false;
    const QString due = phoneDueOf(entry, stored);
    return !due.isEmpty() && due == property.GetValue();
}

namespace {

/// A carried property that tells whether the to-do is done, as it must read once the phone did
/// the to-do or opened it again; null where it may stay as it is.
std::unique_ptr<CvProperty> doneStateOf(const CvProperty& carried, bool done)
{
    const QString& name = carried.GetName();
    const QString value = carried.GetValue().trimmed();
    if (name == u"STATUS" && done != IsDoneStatus(value))
        return NewProperty(name, done ? u"COMPLETED"_qs : u"NEEDS-ACTION"_qs);
    if (name == u"PERCENT-COMPLETE" && done != (value == u"100"))
        return NewProperty(name, done ? u"100"_qs : u"0"_qs);
    return nullptr;
}

/// The calendar keeps a to-do's state in its status and share done beside its completion: where
/// the phone's to-do names its completion, the carried ones tell the same.
void restateDoneState(std::vector<const CvProperty*>& carried,
                      std::vector<std::unique_ptr<CvProperty>>& restated, bool done)
{
    for (const CvProperty*& property : carried) {
        if (auto changed = doneStateOf(*property, done)) {
            property = changed.get();
            restated.push_back(std::move(changed));
        }
    }
}

/// The calendar's own completion of a to-do that was done already: the phone keeps no completion
/// time and sends its due time as one. Null where the calendar holds none.
const CvProperty* ownCompletion(const CEntry* stored)
{
    const CvProperty* kept = first(stored, u"COMPLETED");
    return kept && !kept->GetValue().isEmpty() ? kept : nullptr;
}

/// The calendar's STATUS of a to-do done now that carries none, so that a reader which tells a
/// done to-do by its status alone sees it done; null where one is carried, the to-do is open, or
/// the calendar held it done already by the time it was done alone, as its user's program wrote
/// it.
std::unique_ptr<CvProperty> missingDoneStatus(const std::vector<const CvProperty*>& carried,
                                              bool done, const CEntry* stored)
{
    const bool carriesStatus =
        std::any_of(carried.begin(), carried.end(),
                    [](const CvProperty* property) { return property->GetName() == u"STATUS"; });
    if (!done || carriesStatus || ownCompletion(stored))
        return nullptr;
    return NewProperty(u"STATUS"_qs, u"COMPLETED"_qs);
}

/// A to-do that the calendar marks as done without the time it was done, as other programs
/// write one.
bool isDoneByStatus(const CEntry* component)
{
    const CvProperty* status = first(component, u"STATUS");
    return status && IsDoneStatus(status->GetValue());
}

/// Whether the phone's to-do says by its status that it is done, where it carries no completion:
/// one done with no date at all says so; none where it carries a completion or no status.
std::optional<bool> doneByStatusAlone(const CEntry* entry)
{
    if (first(entry, u"COMPLETED") || !first(entry, u"STATUS"))
        return std::nullopt;
    return isDoneByStatus(entry);
}

} // namespace

std::unique_ptr<CEntry> CICalHelper::TodoToVCal(const CEntry* component)
{
    if (!component || component->GetData()->GetCount() == 0)
        return nullptr;
    auto entry = std::make_unique<CEntry>(0, component->GetType());
    if (component->GetUid() && !component->GetUid()->GetValue().isEmpty())
        entry->SetUid(NewProperty(u"UID"_qs, component->GetUid()->GetValue()));
    CvData& data = *entry->GetData();
    std::unique_ptr<CvProperty> start = DateToVCal(first(component, u"DTSTART"), false);
    const QString startText = start ? start->GetValue() : QString();
    if (start)
        data.AddProperty(std::move(start));
    // A to-do is due at its DUE, or a DURATION after its start.
    const CvProperty* givenDue = first(component, u"DUE");
    const std::unique_ptr<CvProperty> dueByDuration =
        givenDue
            ? nullptr
            : DurationToEnd(first(component, u"DURATION"), first(component, u"DTSTART"), u"DUE"_qs);
    std::unique_ptr<CvProperty> due = DateToVCal(givenDue ? givenDue : dueByDuration.get(), false);
    const CvProperty convertedDue(u"DUE"_qs, {}, due ? due->GetValue() : QString());
    if (due)
        data.AddProperty(std::move(due));
    for (const char16_t* name : kTexts) {
        if (const CvProperty* text = first(component, name))
            data.AddProperty(NewProperty(text->GetName(), text->GetValue()));
    }
    const CvProperty converted(u"DTSTART"_qs, {}, startText);
    AddAlarmToVCal(data, component, startText.isEmpty() ? nullptr : &converted, &convertedDue);
    if (auto completed = DateToVCal(first(component, u"COMPLETED"), false))
        data.AddProperty(std::move(completed));
    else if (isDoneByStatus(component))
        data.AddProperty(NewProperty(u"STATUS"_qs, u"COMPLETED"_qs));
    if (const CvProperty* priority = first(component, u"PRIORITY")) {
        const QString level = phonePriority(priority->GetValue());
        if (!level.isEmpty())
            data.AddProperty(NewProperty(u"PRIORITY"_qs, level));
    }
    if (data.GetCount() == 0)
        return nullptr;
    return entry;
}

std::unique_ptr<CEntry> CICalHelper::TodoToICal(const CEntry* entry, const CEntry* stored)
{
    if (!entry || entry->GetData()->GetCount() == 0)
        return nullptr;
    auto component = std::make_unique<CEntry>(0, entry->GetType());
    const QString storedUid = stored && stored->GetUid() ? stored->GetUid()->GetValue() : QString();
    component->SetUid(NewProperty(u"UID"_qs, storedUid.isEmpty() ? NewGuidText() : storedUid));
    CvData& data = *component->GetData();

    std::vector<const CvProperty*> carried = CarriedProperties(stored, kTakenFromStored);
    std::vector<std::unique_ptr<CvProperty>> restated;
    const std::optional<bool> statusDone = doneByStatusAlone(entry);
    if (const CvProperty* completed = first(entry, u"COMPLETED"))
        restateDoneState(carried, restated, !completed->GetValue().isEmpty());
    else if (statusDone)
        restateDoneState(carried, restated, *statusDone);
    data.AddProperty(NewProperty(u"DTSTAMP"_qs, UtcStamp()));
    for (const char16_t* name : {u"DTSTART", u"DUE"}) {
        const CvProperty* phone = first(entry, name);
        const CvProperty* kept = first(stored, name);
        if (!phone) {
            if (kept)
                data.AddProperty(CopyProperty(*kept));
        } else if (kept && isStoredTime(*phone, kept)) {
            data.AddProperty(CopyProperty(*kept));
        } else if (!phone->GetValue().isEmpty() && !isPhoneOwnStart(*phone, entry, stored)) {
            // A to-do keeps the form it was stored in; a new one is due on a day unless the
            // phone names a time of that day.
            const bool byDay =
                kept ? GetValueType(kept) == u"DATE"
                     : ReadDateTime(phone->GetValue()).GetDate() == ReadDateTime(phone->GetValue());
            if (auto made = DateToICal(phone, kept, nullptr, byDay, false))
                data.AddProperty(std::move(made));
        }
    }
    for (const char16_t* name : kTexts) {
        const CvProperty* phone = first(entry, name);
        if (phone) {
            if (!phone->GetValue().isEmpty())
                data.AddProperty(NewProperty(phone->GetName(), phone->GetValue()));
        } else if (const CvProperty* kept = first(stored, name)) {
            data.AddProperty(CopyProperty(*kept));
        }
    }
    bool done = false;
    if (const CvProperty* completed = first(entry, u"COMPLETED")) {
        done = !completed->GetValue().isEmpty();
        CDateTime utc;
        if (const CvProperty* own = done ? ownCompletion(stored) : nullptr)
            data.AddProperty(CopyProperty(*own));
        else if (done
                 && succeeded(ZoneLocalToUtc(ReadDateTime(completed->GetValue()), utc, nullptr)))
            data.AddProperty(NewProperty(u"COMPLETED"_qs, FormatUtc(utc)));
    } else if (statusDone) {
        done = *statusDone;
        if (const CvProperty* own = done ? ownCompletion(stored) : nullptr)
            data.AddProperty(CopyProperty(*own));
    } else if (const CvProperty* kept = first(stored, u"COMPLETED")) {
        done = !kept->GetValue().isEmpty();
        data.AddProperty(CopyProperty(*kept));
    }
    if (auto status = missingDoneStatus(carried, done, stored))
        data.AddProperty(std::move(status));
    if (const CvProperty* priority = first(entry, u"PRIORITY")) {
        const QString value = calendarPriority(priority->GetValue(), first(stored, u"PRIORITY"));
        if (!priority->GetValue().isEmpty() && !value.isEmpty())
            data.AddProperty(NewProperty(u"PRIORITY"_qs, value));
    } else if (const CvProperty* kept = first(stored, u"PRIORITY")) {
        data.AddProperty(CopyProperty(*kept));
    }
    return FinishComponent(std::move(component),
                           MergeAlarm(*entry, FirstSubComponent(stored, kVAlarm), nullptr, nullptr),
                           stored, carried);
}

} // namespace syncmodel
