/*
 * Tells whether an entry's alarm sounds or shows a text, and switches between the two, by pairing
 * the first AALARM with a DALARM of equal run time. DisplayTwinOf makes that pairing and the other
 * entry functions build on it. Removals act on the property array directly and so must refresh the
 * data hash themselves, while InsertAfter does it for the insertion.
 */
#include "syncmodel/vobject/alarmkind.h"

#include <memory>

namespace syncmodel {

namespace {

const QString kSoundAlarm = u"AALARM"_qs;
const QString kDisplayAlarm = u"DALARM"_qs;

int indexOf(const CvData& data, const CvProperty* property)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        // Compares addresses, not contents, so a second property with the same name and value is
        // not mistaken for this one.
        if (data.GetAt(index) == property)
            return index;
    }
    return -1;
}

} // namespace

QString AlarmRunTime(const CvProperty& alarm)
{
    return alarm.GetValue().section(u';', 0, 0).trimmed();
}

CvProperty* DisplayTwinOf(const CvData& data)
{
    const CvProperty* sound = data.Find(kSoundAlarm);
    if (!sound)
        return nullptr;
    // Run times are compared as trimmed text: 20240101T090000 and 20240101T090000Z do not match,
    // while two empty ones do.
    const QString runTime = AlarmRunTime(*sound);
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty* candidate = data.GetAt(index);
        if (candidate->GetName() == kDisplayAlarm && AlarmRunTime(*candidate) == runTime)
            return candidate;
    }
    return nullptr;
}

bool IsDisplayAlarm(const CvData& data)
{
    if (!data.Find(kSoundAlarm))
        return data.Find(kDisplayAlarm) != nullptr;
    return DisplayTwinOf(data) != nullptr;
}

bool IsSoundAlarm(const CvData& data)
{
    const CvProperty* sound = data.Find(kSoundAlarm);
    return sound && !AlarmRunTime(*sound).isEmpty() && !DisplayTwinOf(data);
}

void MarkAsDisplayAlarm(CvData& data)
{
    const CvProperty* sound = data.Find(kSoundAlarm);
    if (!sound || DisplayTwinOf(data))
        return;
    data.InsertAfter(sound, std::make_unique<CvProperty>(kDisplayAlarm, sound->GetParameters(),
                                                         sound->GetValue()));
}

void RemoveDisplayTwin(CvData& data)
{
    if (const CvProperty* twin = DisplayTwinOf(data)) {
        data.Properties().RemoveAt(indexOf(data, twin));
        data.UpdateHash();
    }
}

void DropSoundTwin(CvData& data)
{
    if (!DisplayTwinOf(data))
        return;
    // A twin is found only beside an AALARM, so this Find cannot answer null here.
    data.Properties().RemoveAt(indexOf(data, data.Find(kSoundAlarm)));
    data.UpdateHash();
}

} // namespace syncmodel
