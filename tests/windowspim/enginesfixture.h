#pragma once

// The two engines as the conformance checks and the run tests drive them, over a calendar file
// and the Contacts folder of the test's own root.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace windowspimtest {

struct EngineNames
{
    const char16_t* library;
    const char16_t* key;
    const char16_t* progIdTemplate;
};

/// A calendar as Windows Calendar makes it new: without entries, never an empty file.
inline const QByteArray kNewCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

inline constexpr EngineNames kVistaPim{u"Vossa_VistaPIM", u"VISTAPIM",
                                       u"%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU"};
inline constexpr EngineNames kWindows7Pim{u"Vossa_Windows7PIM", u"WINDOWS7PIM",
                                          u"%COMPANY%.%PRODUCT%.Windows7PIM.ISynchAppU"};

/// The engine settings of an engine with that calendar file.
QByteArray engineSettings(const EngineNames& names, const QString& calendarPath);
/// The engine over a calendar file of the scratch folder, serving appointments.
support::EngineUnderTest calendarEngine(const EngineNames& names);
/// The engine over the Contacts folder, serving contacts.
support::EngineUnderTest contactsEngine(const EngineNames& names);
/// One engine over one calendar file, with every calendar type enabled, opened.
class CalendarEngine
{
public:
    explicit CalendarEngine(const QString& path);
    ~CalendarEngine();

    /// Every record of the data type, each in a container of its own, as the phone receives it.
    /// The read is to succeed, unless `result` is given to take its answer.
    QList<QByteArray> read(std::int16_t type, std::int32_t* result = nullptr);
    /// The write's result; `reply` gets what the engine answered in the stream.
    std::int32_t write(std::int16_t type, std::int16_t action, const QByteArray& record,
                       QByteArray* reply = nullptr);
    void add(std::int16_t type, const QByteArray& record);
    std::int32_t close();
    support::RecordingSink& sink() { return *m_sink.get(); }

private:
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<support::RecordingSink> m_sink;
};

/// The calendar file that `calendarEngine` uses.
QString calendarPath();
/// The user's Contacts folder.
QString contactsFolder();
/// Each value of the one contact of the Contacts folder as "its element's labels: value", as the
/// store's own dump tool reads it: "Business: ada@work.example", ": Ada".
QStringList storedFields();

} // namespace windowspimtest
