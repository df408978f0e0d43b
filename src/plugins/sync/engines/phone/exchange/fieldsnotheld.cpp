/*
 * Finds the fields of a PC record that the phone would not keep, so that the run can name them.
 * FieldsNotHeld walks the properties in record order and drops bookkeeping names, names that the
 * caller's isCarried accepts, blank values and a public class. What the phone can carry is thus
 * decided by the caller alone.
 */
#include "sync/engines/phone/exchange/fieldsnotheld.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/privacy.h"

namespace phoneengine {
namespace {

const QStringList kBookkeeping = {u"UID"_qs,
                                  u"DTSTAMP"_qs,
                                  u"CREATED"_qs,
                                  u"LAST-MODIFIED"_qs,
                                  u"SEQUENCE"_qs,
                                  u"TZ"_qs,
                                  u"DAYLIGHT"_qs,
                                  u"VERSION"_qs,
                                  u"PRODID"_qs,
                                  u"REV"_qs,
                                  u"X-VELOAGENDAENTRYTYPE"_qs};

// Case is ignored in both tests, so a name such as x-vossa-id counts as bookkeeping too.
bool isBookkeeping(const QString& name)
{
    return kBookkeeping.contains(name, Qt::CaseInsensitive)
           || name.startsWith(u"X-VOSSA-"_qs, Qt::CaseInsensitive);
}

} // namespace

QStringList FieldsNotHeld(const syncmodel::CEntry& record,
                          const std::function<bool(const QString& name)>& isCarried)
{
    QStringList names;
    const syncmodel::CvData* data = record.GetData();
    for (int at = 0; at < data->GetCount(); ++at) {
        const syncmodel::CvProperty& property = *data->GetAt(at);
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        // A value of spaces alone counts as blank, since nothing is lost with it.
        if (!isBookkeeping(name) && !isCarried(name) && !value.trimmed().isEmpty()
            && !syncmodel::IsPublicClass(name, value))
            names << name;
    }
    return names;
}

} // namespace phoneengine
