/*
 * Fills placeholders in one pass over the format, so a "%" inside a filled-in value is not
 * interpreted: "%s: %d%%" with "a" and "3" gives "a: 3%".
 */
#include "syncmodel/text/formattext.h"

namespace syncmodel {

QString FormatText(const QString& format, const QStringList& values)
{
    QString text;
    qsizetype next = 0;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar character = format[index];
        const QChar following = index + 1 < format.size() ? format[index + 1] : QChar();
        if (character != u'%' || following.isNull()) {
            text += character;
            continue;
        }
        if (following == u's' || following == u'd') {
            text += next < values.size() ? values[next] : QString();
            ++next;
            ++index;
        } else if (following == u'%') {
            text += u'%';
            ++index;
        } else {
            // An unknown pair such as "%x" stays as written.
            text += character;
        }
    }
    return text;
}

} // namespace syncmodel
