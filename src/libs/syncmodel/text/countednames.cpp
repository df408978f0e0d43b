/*
 * Lists distinct names on one line, counting each in the full list because the other copy has lost
 * its duplicates.
 */
#include "syncmodel/text/countednames.h"

namespace syncmodel {

QString CountedNames(const QStringList& names)
{
    QStringList unique = names;
    unique.removeDuplicates();
    QStringList counted;
    for (const QString& name : unique) {
        const qsizetype count = names.count(name);
        counted << (count > 1 ? u"%1 (%2)"_qs.arg(name).arg(count) : name);
    }
    return counted.join(u", "_qs);
}

} // namespace syncmodel
