/*
 * Turns short texts into the properties, calendar files and loaded calendars that the tests work
 * on. A calendar is read from a scratch file, not from memory, and its zones are loaded only after
 * that read.
 */
#include "calendarfixture.h"

#include "support/files.h"
#include "support/surroundings.h"

namespace windowspimtest {

void CalendarTest::SetUp()
{
    m_calendar = std::make_unique<syncmodel::CICalHelper>();
    ASSERT_TRUE(m_calendar->TimeZoneTable().GetCurrentZone());
}

std::unique_ptr<syncmodel::CvProperty> CalendarTest::property(const QString& line)
{
    // The first colon ends the head, so the value may hold more of them: "DTSTART;TZID=X:a:b"
    // gives DTSTART, TZID=X and a:b.
    const qsizetype colon = line.indexOf(u':');
    const QString head = line.left(colon);
    const qsizetype semicolon = head.indexOf(u';');
    const QString name = semicolon < 0 ? head : head.left(semicolon);
    const QString parameters = semicolon < 0 ? QString() : head.mid(semicolon + 1);
    return std::make_unique<syncmodel::CvProperty>(name, parameters, line.mid(colon + 1));
}

std::unique_ptr<syncmodel::CICalHelper> CalendarTest::calendarOf(const QString& text)
{
    auto calendar = std::make_unique<syncmodel::CICalHelper>();
    const QString path = writeCalendarFile(u"read.ics"_qs, text);
    EXPECT_EQ(calendar->ReadCalendar(path), syncmodel::S_OK);
    calendar->LoadTimeZones();
    return calendar;
}

QString writeCalendarFile(const QString& name, const QString& text)
{
    QString crlf = text;
    // CRLF goes to LF first; otherwise a text that already has CRLF would end up with two CRs.
    crlf.replace(u"\r\n"_qs, u"\n"_qs).replace(u"\n"_qs, u"\r\n"_qs);
    return support::writeFile(support::scratchPath(name), crlf.toUtf8());
}

} // namespace windowspimtest
