#include "eventimportance.h"

#include "syncmodel/vobject/importance.h"

namespace notesengine {

namespace {

using syncmodel::Importance;

} // namespace

QString EventImportanceOf(const QString& priority)
{
    switch (syncmodel::ImportanceOfEventPriority(priority)) {
    case Importance::High:
        return u"1"_qs;
    case Importance::Low:
        return u"3"_qs;
    case Importance::Normal:
        break;
    }
    return u"2"_qs;
}

QString EventPriorityOf(const QString& importance)
{
    if (importance.startsWith(u'1'))
        return syncmodel::EventPriorityOf(Importance::High);
    if (importance.startsWith(u'3'))
        return syncmodel::EventPriorityOf(Importance::Low);
    return syncmodel::EventPriorityOf(Importance::Normal);
}

} // namespace notesengine
