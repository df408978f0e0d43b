/*
 * Separates record bookkeeping from content by a fixed list of names and one prefix.
 */
#include "syncmodel/vobject/bookkeeping.h"

#include <QStringList>

namespace syncmodel {

bool IsRecordBookkeeping(const QString& name)
{
    static const QStringList kBookkeeping = {u"UID"_qs,           u"REV"_qs,     u"PRODID"_qs,
                                             u"VERSION"_qs,       u"DTSTAMP"_qs, u"CREATED"_qs,
                                             u"LAST-MODIFIED"_qs, u"SEQUENCE"_qs};
    // X-VOSSA-LOCATION starts with the bookkeeping prefix, so it must be excluded by its full
    // name.
    return kBookkeeping.contains(name, Qt::CaseInsensitive)
           || (name.startsWith(u"X-VOSSA-"_qs, Qt::CaseInsensitive)
               && name.compare(u"X-VOSSA-LOCATION"_qs, Qt::CaseInsensitive) != 0);
}

} // namespace syncmodel
