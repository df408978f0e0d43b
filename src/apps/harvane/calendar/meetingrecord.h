#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

namespace harvane {

/// A meeting of one day as the month widget's menus and the meeting editor use it.
struct MeetingRecord
{
    QByteArray uniqueId;
    std::uint32_t itemId = 0;
    int orderNumber = 0;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    QTime originalStartTime;
    QTime originalEndTime;
    QDate alarmDate;
    QTime alarmTime;
    /// The alarm's place in the meeting editor's alarm list, -1 for an alarm it does not list.
    int alarmIndex = -1;
    QString subject;
    QString location;
    QString details;
};

} // namespace harvane
