/*
 * Converts an alarm value between its semicolon-separated text and the members. Parse leaves a
 * member as it was when the text has no field for it.
 */
#include "syncmodel/vobject/aalarm.h"

#include <QStringList>

#include <algorithm>

namespace syncmodel {

CvAAlarm::CvAAlarm(const QString* text)
{
    if (text)
        Parse(*text);
}

void CvAAlarm::Parse(const QString& text)
{
    const QStringList fields = text.split(u';');
    if (fields.size() > 0)
        runTime = fields.at(0).left(kTimeLength);
    if (fields.size() > 1)
        snoozeTime = fields.at(1).left(kTimeLength);
    if (fields.size() > 2) {
        bool ok = false;
        const int number = fields.at(2).toInt(&ok);
        // 40000 is cut to 32767; a negative number, or text that toInt cannot convert, gives -1,
        // which Format writes as an empty field.
        repeatCount = ok ? std::int16_t(std::clamp(number, -1, 0x7FFF)) : std::int16_t(-1);
    }
    if (fields.size() > 3)
        content = fields.mid(3).join(u';').left(kContentLength);
}

void CvAAlarm::Format(QString& out) const
{
    out = runTime + u';' + snoozeTime + u';'
          + (repeatCount >= 0 ? QString::number(repeatCount) : QString()) + u';' + content;
}

} // namespace syncmodel
