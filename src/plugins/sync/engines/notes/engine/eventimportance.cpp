#include "eventimportance.h"

#include "engineshell/eventimportance.h"

namespace notesengine {

QString EventImportanceOf(const QString& priority)
{
    switch (engineshell::ImportanceOfEventPriority(priority)) {
    case engineshell::Importance::High:
        return u"1"_qs;
    case engineshell::Importance::Low:
        return u"3"_qs;
    case engineshell::Importance::Normal:
        break;
    }
    return u"2"_qs;
}

QString EventPriorityOf(const QString& importance)
{
    if (importance.startsWith(u'1'))
        return engineshell::EventPriorityOf(engineshell::Importance::High);
    if (importance.startsWith(u'3'))
        return engineshell::EventPriorityOf(engineshell::Importance::Low);
    return engineshell::EventPriorityOf(engineshell::Importance::Normal);
}

} // namespace notesengine
