#include "syncmodel/vobject/todostate.h"

#include "syncmodel/vobject/property.h"

namespace syncmodel {

bool IsDoneStatus(const QString& status)
{
    return status.trimmed().compare(u"COMPLETED", Qt::CaseInsensitive) == 0;
}

bool IsDoneByStatusAlone(const CvData& data)
{
    if (data.Find(u"COMPLETED"_qs))
        return false;
    const CvProperty* status = data.Find(u"STATUS"_qs);
    return status && IsDoneStatus(status->GetValue());
}

std::optional<bool> DoneStateOf(const CvData& data)
{
    if (const CvProperty* completed = data.Find(u"COMPLETED"_qs))
        return !completed->GetValue().isEmpty();
    if (const CvProperty* status = data.Find(u"STATUS"_qs))
        return IsDoneStatus(status->GetValue());
    return std::nullopt;
}

} // namespace syncmodel
