#include "syncmodel/vobject/appointmentkind.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/alarmkind.h"

#include <QRegularExpression>

namespace syncmodel {

namespace {

const QString kStart = u"DTSTART"_qs;
const QString kEnd = u"DTEND"_qs;
const QString kPlace = u"LOCATION"_qs;
const QString kDescription = u"DESCRIPTION"_qs;

bool IsEmpty(const CvProperty* property)
{
    return !property || property->GetValue().trimmed().isEmpty();
}

bool HasTimeOfDay(const QString& text)
{
    return text.size() >= 15 && text.at(8) == u'T';
}

bool IsUtc(const QString& text)
{
    return text.endsWith(u'Z');
}

/// The two texts name one moment: the same date and time, both in UTC or both not.
bool AreSameMoment(const QString& one, const QString& other)
{
    CDateTime first;
    CDateTime second;
    ParseIsoDateTimeAsIs(&one, first);
    ParseIsoDateTimeAsIs(&other, second);
    return first.IsValid() && first == second && IsUtc(one) == IsUtc(other);
}

/// Starts at a time of day, lasts no time and has no place, as a phone's call and reminder do.
bool IsAtAMoment(const CvData& data)
{
    const CvProperty* start = data.Find(kStart);
    if (!start || !HasTimeOfDay(start->GetValue().trimmed()))
        return false;
    const CvProperty* end = data.Find(kEnd);
    return (IsEmpty(end) || end->GetValue().trimmed() == start->GetValue().trimmed())
           && IsEmpty(data.Find(kPlace));
}

/// Every alarm of the entry rings at its start; an entry without one is a reminder whose alarm
/// is off.
bool RingsOnlyAtItsStart(const CvData& data)
{
    const QString start = data.Find(kStart)->GetValue().trimmed();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty* alarm = data.GetAt(index);
        if (alarm->GetName() != u"AALARM" && alarm->GetName() != u"DALARM")
            continue;
        const QString runTime = AlarmRunTime(*alarm);
        if (!runTime.isEmpty() && !AreSameMoment(runTime, start))
            return false;
    }
    return true;
}

/// Its description, where it has one, is a number to dial, as a call's is.
bool HoldsANumberOrNothing(const CvData& data)
{
    const CvProperty* description = data.Find(kDescription);
    return IsEmpty(description) || IsDialledNumber(description->GetValue());
}

bool CanBe(AppointmentKind kind, const CvData& data)
{
    switch (kind) {
    case AppointmentKind::Call:
        return HoldsANumberOrNothing(data);
    case AppointmentKind::Reminder:
        return IsAtAMoment(data) && RingsOnlyAtItsStart(data);
    case AppointmentKind::Meeting:
        break;
    }
    return true;
}

} // namespace

bool IsDialledNumber(const QString& text)
{
    static const QRegularExpression number(u"^\\+?[0-9 ()./*#pPwW-]*[0-9][0-9 ()./*#pPwW-]*$"_qs);
    return number.match(text.trimmed()).hasMatch();
}

AppointmentKind AppointmentKindOf(const CvData& data)
{
    if (!IsAtAMoment(data))
        return AppointmentKind::Meeting;
    const CvProperty* description = data.Find(kDescription);
    if (description && IsDialledNumber(description->GetValue()))
        return AppointmentKind::Call;
    return RingsOnlyAtItsStart(data) ? AppointmentKind::Reminder : AppointmentKind::Meeting;
}

AppointmentKind AppointmentKindKept(const CvData& data, AppointmentKind held)
{
    return CanBe(held, data) ? held : AppointmentKind::Meeting;
}

} // namespace syncmodel
