#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace harvane {

/// What a save writes, taken from the meeting editor's fields on the GUI thread.
struct MeetingEditorSnapshot
{
    QString phoneSerial;
    int editMode = 0;
    std::uint32_t entryItemId = 0;
    bool alarmWithoutSilent = false;
    bool descriptionAsSubject = false;
    int alarmIndex = 0;
    QDateTime start; ///< Local time, as are the end and the alarm.
    QDateTime end;
    QDateTime alarm;
    QString subject;
    QString location;
    QString description;
};

} // namespace harvane
