#include "sync/engines/outlook/common/entryuid.h"

#include "mapi/helper/mapihelper.h"

#include "syncmodel/vobject/entry.h"

namespace outlook {

void SetEntryUid(syncmodel::CEntry& entry, const QString& uid)
{
    if (syncmodel::CvProperty* existing = entry.GetUid())
        existing->SetValue(uid);
    else
        entry.SetUid(std::make_unique<syncmodel::CvProperty>(u"UID"_qs, QString(), uid));
}

void SetUidFromEntryId(mapi::CMapiHelper& helper, const mapi::SPropValue* entryId,
                       syncmodel::CEntry& entry)
{
    syncmodel::CByteStream bytes;
    if (helper.GetBinaryValue(entryId, bytes) == mapi::S_OK)
        SetEntryUid(entry, bytes.GetHexString());
}

} // namespace outlook
