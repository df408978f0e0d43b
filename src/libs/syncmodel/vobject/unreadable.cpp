#include "syncmodel/vobject/unreadable.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"

namespace syncmodel {

namespace {

QString unreadableName()
{
    return QString::fromUtf16(kUnreadableProperty);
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
    CvData* data = entry.GetData();
    const CvProperty* mark = data ? data->Find(unreadableName()) : nullptr;
    if (!mark)
        return false;
    description = mark->GetValue();
    CvPropertyArray& properties = data->Properties();
    properties.RemoveAt(properties.IndexOf(mark));
    data->UpdateHash();
    return true;
}

} // namespace syncmodel
