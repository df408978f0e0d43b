#pragma once

#include "syncmodel/vobject/object.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

/// An audio alarm (AALARM, DALARM, MALARM, PALARM): run time;snooze;repeat count;content.
class KAVREL_EXPORT CvAAlarm : public CObject
{
public:
    static constexpr int kTimeLength = 17;
    static constexpr int kContentLength = 259;

    explicit CvAAlarm(const QString* text = nullptr);

    void Parse(const QString& text);
    void Format(QString& out) const;

    QString runTime;
    QString snoozeTime;
    /// −1 when absent.
    std::int16_t repeatCount = -1;
    QString content;
};

} // namespace syncmodel
