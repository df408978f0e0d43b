#include "syncmodel/vobject/unreadable.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

namespace syncmodel {

namespace {

/// The parameter of the not-repeated mark that holds the series' last day.
const QString kLastDayParameter = u"X-LAST="_qs;

QString unreadableName()
{
    return QString::fromUtf16(kUnreadableProperty);
}

/// Whether the record holds the property; it then leaves the record, its value in `value`.
bool takeMark(CEntry& entry, const QString& name, QString& value)
{
    CvData* data = entry.GetData();
    const CvProperty* mark = data ? data->Find(name) : nullptr;
    if (!mark)
        return false;
    value = mark->GetValue();
    CvPropertyArray& properties = data->Properties();
    properties.RemoveAt(properties.IndexOf(mark));
    data->UpdateHash();
    return true;
}

} // namespace

void MakeUnreadableEntry(CEntry& entry, const QString& uid, const QString& description)
{
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(
        unreadableName(), QString(), description.isEmpty() ? uid : description));
}

bool TakeUnreadableMark(CEntry& entry, QString& description)
{
    return takeMark(entry, unreadableName(), description);
}

void MarkNotRepeated(CEntry& entry, const QString& warning, const QString& lastDay)
{
    const QString parameters = lastDay.isEmpty() ? QString() : kLastDayParameter + lastDay;
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(
        QString::fromUtf16(kNotRepeatedProperty), parameters, warning));
}

bool TakeNotRepeatedMark(CEntry& entry, QString& warning, QString* lastDay)
{
    const CvProperty* mark =
        entry.GetData() ? entry.GetData()->Find(QString::fromUtf16(kNotRepeatedProperty)) : nullptr;
    if (lastDay) {
        const QString parameters = mark ? mark->GetParameters() : QString();
        const qsizetype at = parameters.indexOf(kLastDayParameter);
        *lastDay =
            at < 0 ? QString() : parameters.mid(at + kLastDayParameter.size()).section(u';', 0, 0);
    }
    return takeMark(entry, QString::fromUtf16(kNotRepeatedProperty), warning);
}

} // namespace syncmodel
