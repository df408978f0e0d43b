#pragma once

// The maker's usage-statistics library, Pormica: it keeps the events that programs store and
// sends them when asked. Programs link it.

#include "platform/export.h"

#include <QList>
#include <QString>

/// One value of an event: its name, the value as text, its type ("integer", "string" or
/// "dateTime") and the group of the event.
struct pormica_value
{
    QString name;
    QString value;
    QString type;
    QString group;
};

/// Keeps the event for a later send. With `dump`, the event is also written to the standard
/// error output.
KAVREL_EXPORT void StatisticsStoreValues(const QString& event, const QString& group,
                                         const QList<pormica_value>& values, bool dump);

/// Sends what is kept, and forgets it once it was taken: 0 then; 1 when it could not be sent, in
/// which case it is kept for the next send.
KAVREL_EXPORT int StatisticsSend();
