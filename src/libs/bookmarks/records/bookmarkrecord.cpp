#include "bookmarks/records/bookmarkrecord.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/unreadable.h"

namespace bookmarks {

using syncmodel::CEntry;
using syncmodel::CvProperty;

namespace {

void addProperty(CEntry& entry, const QString& name, const QString& value,
                 const QString& parameters = {})
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

QString chosenUrl(const BookmarkRecord& record, FeedAddress feedAddress)
{
    if (record.type != kFeedType)
        return record.url;
    if (feedAddress == FeedAddress::UrlFirst)
        return record.url.isEmpty() ? record.feedUrl : record.url;
    return record.feedUrl.isEmpty() ? record.url : record.feedUrl;
}

std::optional<QString> firstValue(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData() ? entry.GetData()->Find(name) : nullptr;
    if (!property)
        return std::nullopt;
    return property->GetValue();
}

} // namespace

void WriteBookmarkRecord(syncmodel::CvStream& stream, const BookmarkRecord& record,
                         FeedAddress feedAddress)
{
    CEntry entry(0, syncmodel::kVBookmark);
    if (record.unreadable) {
        syncmodel::MakeUnreadableEntry(entry, record.key, record.title);
        stream.WriteEntry(entry, false);
        return;
    }
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), record.key));
    addProperty(entry, u"X-VOSSA-TYPE"_qs, record.type);
    if (!record.parentKey.isEmpty())
        addProperty(entry, u"X-VOSSA-PARENT-UID"_qs, record.parentKey);
    addProperty(entry, u"X-VOSSA-PARENTPATH"_qs, record.parentPath);
    addProperty(entry, u"VERSION"_qs, u"1.0"_qs);
    if (!record.title.isEmpty())
        addProperty(entry, u"TITLE"_qs, record.title, u"CHARSET=UTF-8"_qs);
    const QString url = chosenUrl(record, feedAddress);
    if (!url.isEmpty())
        addProperty(entry, u"URL"_qs, url);
    stream.WriteEntry(entry, false);
}

IncomingRecord ReadIncomingRecord(const CEntry& entry)
{
    IncomingRecord record;
    if (const CvProperty* uid = entry.GetUid())
        record.uid = uid->GetValue();
    record.type = firstValue(entry, u"X-VOSSA-TYPE"_qs);
    record.title = firstValue(entry, u"TITLE"_qs);
    record.url = firstValue(entry, u"URL"_qs);
    record.parentPath = firstValue(entry, u"X-VOSSA-PARENTPATH"_qs);
    record.parentUid = firstValue(entry, u"X-VOSSA-PARENT-UID"_qs);
    record.feedUrl = firstValue(entry, u"X-GWJ-FEEDURL"_qs);
    return record;
}

} // namespace bookmarks
