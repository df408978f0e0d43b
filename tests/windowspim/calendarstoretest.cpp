// The calendar file: what reads, how its components are sorted, how it is written back.

#include "calendarfixture.h"

#include "support/calendarfile.h"
#include "support/disk/flushes.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/vobject/objectcodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace syncmodel;
using windowspimtest::CalendarTest;
using windowspimtest::writeCalendarFile;

namespace {

const QString kZone = uR"(BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
)"_qs;

QString calendarText(const QString& body)
{
    return u"BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Someone//Else//EN\n"_qs + body
           + u"END:VCALENDAR\n"_qs;
}

QString event(const QString& uid, const QString& lines)
{
    return u"BEGIN:VEVENT\nUID:%1\n%2END:VEVENT\n"_qs.arg(uid, lines);
}

} // namespace

TEST_F(CalendarTest, ReadingAnswersWhatTheFileIs)
{
    EXPECT_EQ(m_calendar->ReadCalendar({}), E_INVALIDARG);
    EXPECT_EQ(m_calendar->ReadCalendar(support::scratchPath(u"none.ics"_qs)), E_HANDLE);
    EXPECT_EQ(m_calendar->ReadCalendar(writeCalendarFile(u"empty.ics"_qs, {})), S_FALSE);
    EXPECT_EQ(m_calendar->ReadCalendar(support::scratchPath()), E_HANDLE);

    // A file cut short, or one that is no calendar, is refused and left as it is.
    const QString whole = calendarText(event(u"a"_qs, u"SUMMARY:A\nDTSTART:20080301T090000\n"_qs));
    // So is one that a fault of the disk garbled in part, which would read as the entries that
    // survive: a component's END without its BEGIN, a line of bytes that are no text, a line of
    // text after a value that holds no free text, a component that the calendar's END cuts off.
    const QString second = event(u"b"_qs, u"SUMMARY:B\nDTSTART:20080302T090000\n"_qs);
    const QString two = calendarText(event(u"a"_qs, u"SUMMARY:A\n"_qs) + second);
    for (const QString& broken :
         {whole.left(whole.size() - 10), u"BEGIN:VCARD\nEND:VCARD\n"_qs,
          u"SUMMARY:A\nEND:VCALENDAR\n"_qs,
          QString(two).replace(u"BEGIN:VEVENT\nUID:a"_qs, u"\u00e9\u0001\u00ff%:a"_qs),
          QString(two).replace(u"SUMMARY:A\n"_qs, u"SUMMARY:A\n\u00ff\u00fe\u0007 \u00e0\n"_qs),
          QString(two).replace(u"UID:a\n"_qs, u"UID:a\nthe rain in Spain\n"_qs),
          QString(two).replace(u"20080302T090000\n"_qs, u"20080302T090000\n\nstays mainly\n"_qs),
          QString(two).replace(u"SUMMARY:A\n"_qs,
                               u"SUMMARY:A\nATTACH;ENCODING=BASE64;VALUE=BINARY:QUJD\nREVG\n"_qs),
          QString(two).replace(u"SUMMARY:A\n"_qs,
                               u"SUMMARY:A\nX-SEEN;VALUE=DATE-TIME:20080301T090000Z\nlater\n"_qs),
          QString(two).replace(
              u"SUMMARY:A\n"_qs,
              u"SUMMARY:A\nX-SCAN;ENC\n ODING=BASE64;VALUE=BINARY:QUJD\nREVG\n"_qs),
          QString(two).replace(u"SUMMARY:A\nEND:VEVENT\n"_qs, u"SUMMARY:A\n"_qs)}) {
        const QString path = writeCalendarFile(u"broken.ics"_qs, broken);
        const QByteArray before = support::readFile(path);
        EXPECT_EQ(m_calendar->ReadCalendar(path), E_FAIL) << broken.toStdString();
        EXPECT_EQ(support::readFile(path), before);
        EXPECT_TRUE(m_calendar->Collection(0).IsEmpty());
    }

    // Folded lines and blank lines read.
    EXPECT_EQ(
        m_calendar->ReadCalendar(writeCalendarFile(
            u"folded.ics"_qs,
            QString(two).replace(u"SUMMARY:B\n"_qs, u"SUMMARY:Be\n ginning\n\nLOCATION:X\n"_qs))),
        S_OK);
    EXPECT_EQ(m_calendar->Collection(0).GetSize(), 2);

    // A value whose writer left its line breaks unfolded keeps them, blank lines among them: its
    // lines are no garbled part of the file. So does a property of its writer's own, which holds
    // text unless its VALUE says otherwise, as another program writes a description in HTML
    // beside the plain one. Each value stays so through a write and a read.
    struct UnfoldedValue
    {
        QString file;
        QString lines;
        QString property;
        QString value;
    };
    const UnfoldedValue unfolded[] = {
        {u"unfolded.ics"_qs, u"DESCRIPTION:First line\r\nat 9: the hall\n\nEnd\n"_qs,
         u"DESCRIPTION"_qs, u"First line\r\nat 9: the hall\r\n\r\nEnd"_qs},
        {u"unfolded-html.ics"_qs,
         u"X-ALT-DESC;FMTTYPE=text/html:<p>First</p>\n<p>at 9: the hall</p>\n"_qs, u"X-ALT-DESC"_qs,
         u"<p>First</p>\r\n<p>at 9: the hall</p>"_qs},
    };
    for (const UnfoldedValue& text : unfolded) {
        const QString path = writeCalendarFile(
            text.file, QString(two).replace(u"SUMMARY:B\n"_qs,
                                            u"SUMMARY:B\n"_qs + text.lines + u"LOCATION:X\n"_qs));
        const auto valueRead = [&] {
            const CvProperty* found =
                m_calendar->Collection(0).GetAt(1)->GetData()->Find(text.property);
            return found ? found->GetValue() : QString();
        };
        ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK) << text.file.toStdString();
        ASSERT_EQ(m_calendar->Collection(0).GetSize(), 2);
        EXPECT_EQ(valueRead(), text.value);
        ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
        ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
        EXPECT_EQ(valueRead(), text.value);
    }

    // A whole calendar of another version is refused by its version, which stays to be named;
    // one that names no version is read.
    EXPECT_EQ(m_calendar->ReadCalendar(writeCalendarFile(
                  u"one.ics"_qs, QString(whole).replace(u"VERSION:2.0"_qs, u"VERSION:1.0"_qs))),
              kOtherCalendarVersion);
    EXPECT_EQ(m_calendar->ReadVersion(), u"1.0"_qs);
    EXPECT_TRUE(m_calendar->Collection(0).IsEmpty());
    EXPECT_EQ(m_calendar->ReadCalendar(
                  writeCalendarFile(u"none.ics"_qs, QString(whole).remove(u"VERSION:2.0\n"_qs))),
              S_OK);
    EXPECT_EQ(m_calendar->Collection(0).GetSize(), 1);
}

TEST_F(CalendarTest, ALineFoldedInsideItsNameIsAPropertyOfItsOwn)
{
    // A writer may fold a line anywhere: inside the name of a property after a description, of a
    // component, or in the calendar's version.
    const QString text = u"BEGIN:VCALENDAR\nVERS\n ION:2\n .0\nBEGIN:VEV\n ENT\nUID:a\n"
                         u"DTSTART:20080301T090000\nDESCRIPTION:Ends in a backslash \\\\\n"
                         u"LOCATIO\n N:Room 3\nSUMMA\n RY;LANGUAGE=en:Talk\nEND:VEVENT\n"
                         u"END:VCALENDAR\n"_qs;
    ASSERT_EQ(m_calendar->ReadCalendar(writeCalendarFile(u"folded-names.ics"_qs, text)), S_OK);
    ASSERT_EQ(m_calendar->Collection(0).GetSize(), 1);
    const auto* read = m_calendar->Collection(0).GetAt(0)->GetData();
    const auto valueOf = [read](const QString& name) {
        const CvProperty* found = read->Find(name);
        return found ? found->GetValue() : QString();
    };
    EXPECT_EQ(valueOf(u"DESCRIPTION"_qs), u"Ends in a backslash \\"_qs);
    EXPECT_EQ(valueOf(u"LOCATION"_qs), u"Room 3"_qs);
    EXPECT_EQ(valueOf(u"SUMMARY"_qs), u"Talk"_qs);
}

TEST_F(CalendarTest, AByteOrderMarkAtTheStartIsNoPartOfTheCalendarAndAWriteLeavesItOut)
{
    // Some programs begin the file with UTF-8's byte-order mark; anywhere else it is a line's
    // bytes, and a line that is no property fails the read.
    const QString mark = u"\uFEFF"_qs;
    const QString text = calendarText(event(u"a"_qs, u"SUMMARY:Marked\n"_qs)
                                      + event(u"b"_qs, u"SUMMARY:Second\n"_qs));
    const QString path = writeCalendarFile(u"marked.ics"_qs, mark + text);
    ASSERT_TRUE(support::readFile(path).startsWith("\xEF\xBB\xBF"));
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    EXPECT_EQ(m_calendar->ReadVersion(), u"2.0"_qs);
    EXPECT_EQ(m_calendar->Collection(0).GetSize(), 2);

    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
    EXPECT_TRUE(support::readFile(path).startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_EQ(support::calendarSummaries(path), (QStringList{u"Marked"_qs, u"Second"_qs}));

    const QString later =
        QString(text).replace(u"BEGIN:VEVENT\nUID:b"_qs, mark + u"BEGIN:VEVENT\nUID:b"_qs);
    EXPECT_EQ(m_calendar->ReadCalendar(writeCalendarFile(u"later.ics"_qs, later)), E_FAIL);
    EXPECT_EQ(m_calendar->ReadCalendar(writeCalendarFile(u"twice.ics"_qs, mark + mark + text)),
              E_FAIL);
    EXPECT_EQ(m_calendar->ReadCalendarText(mark.toUtf8()), S_FALSE);
}

TEST_F(CalendarTest, ComponentsAreSortedByDataType)
{
    const auto calendar = calendarOf(calendarText(
        event(u"timed"_qs, u"DTSTART;VALUE=DATE:20080301\nDTEND:20080302T100000\n"_qs)
        + event(u"day"_qs, u"DTSTART;VALUE=DATE:20080301\n"_qs)
        + event(
            u"birthday"_qs,
            u"DTSTART;VALUE=DATE:20080301\nDTEND;VALUE=DATE:20080302\nRRULE:FREQ=YEARLY;BYMONTH=3\n"_qs)
        + event(
            u"every other"_qs,
            u"DTSTART;VALUE=DATE:20080301\nDTEND;VALUE=DATE:20080302\nRRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=3\n"_qs)
        + event(
            u"twice a year"_qs,
            u"DTSTART;VALUE=DATE:20080301\nDTEND;VALUE=DATE:20080302\nRRULE:FREQ=YEARLY;BYMONTH=3,9\n"_qs)
        + u"BEGIN:VTODO\nUID:task\nSUMMARY:T\nEND:VTODO\n"_qs + kZone));
    const auto uids = [&](int index) {
        QStringList list;
        for (const auto& component : calendar->Collection(index))
            list << component->GetUid()->GetValue();
        return list;
    };
    EXPECT_EQ(uids(0), QStringList{u"timed"_qs});
    EXPECT_EQ(uids(1), (QStringList{u"day"_qs, u"every other"_qs, u"twice a year"_qs}));
    EXPECT_EQ(uids(2), QStringList{u"birthday"_qs});
    EXPECT_EQ(uids(3), QStringList{u"task"_qs});
    ASSERT_EQ(calendar->Collection(kOtherComponents).GetSize(), 1);
    EXPECT_EQ(calendar->Collection(kOtherComponents).GetAt(0)->GetType(), kVTimeZone);
}

TEST_F(CalendarTest, WritingReplacesTheFileAndKeepsTheOldOneAsBackup)
{
    // The folder's name holds ".ics" too: only the file's suffix changes.
    QDir().mkpath(support::scratchPath(u"a.ics.d"_qs));
    const QString original = calendarText(
        event(u"one"_qs, u"DTSTART;TZID=Europe/Berlin:20080301T090000\nSUMMARY:Two alarms\n"
                         u"BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"
                         u"BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT1H\nEND:VALARM\n"_qs)
        + kZone);
    const QString path = writeCalendarFile(u"a.ics.d/calendar.ics"_qs, original);
    const QByteArray before = support::readFile(path);
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    m_calendar->LoadTimeZones();
    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);

    EXPECT_EQ(support::readFile(support::scratchPath(u"a.ics.d/calendar.QuenloBackup"_qs)), before);
    EXPECT_FALSE(QFileInfo::exists(support::scratchPath(u"a.ics.d/calendar.Quenlo"_qs)));
    const QString written = QString::fromUtf8(support::readFile(path));
    EXPECT_TRUE(written.startsWith(
        u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Microsoft Corporation//Windows Calendar "
        u"1.0//EN\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\nBEGIN:VTIMEZONE\r\n"_qs))
        << written.toStdString();
    EXPECT_EQ(written.count(u"BEGIN:VALARM"_qs), 2);
    EXPECT_EQ(written.count(u"ACTION:"_qs), 2);
    EXPECT_TRUE(written.endsWith(u"END:VCALENDAR\r\n"_qs));
}

/// The names in `folder` that begin as the backup's.
std::string besideTheBackup(const QString& folder)
{
    return QDir(folder)
        .entryList({u"calendar.QuenloBackup*"_qs}, QDir::Files | QDir::Hidden)
        .join(u' ')
        .toStdString();
}

TEST_F(CalendarTest, AWriteTakesAwayWhatAKilledWriteOfTheBackupLeftAndNothingElse)
{
    const QString folder = support::scratchPath(u"calendar"_qs);
    QDir().mkpath(folder);
    const QString path = writeCalendarFile(u"calendar/calendar.ics"_qs, calendarText({}));
    const QByteArray before = support::readFile(path);
    const QString backup = support::writeFile(folder + u"/calendar.QuenloBackup"_qs, "older");
    // A file of the user's that is named as the backup's new content is while it is written.
    support::writeFile(backup + u".Ab12Cd"_qs, "the user's");
    // Writers of the backup killed at each of their changes, one of them just before the rename
    // that gives the new content the backup's name.
    const QString writer = QCoreApplication::applicationDirPath() + u"/platform_storagepeer"_qs;
    int nth = 1;
    while (support::runKilledAtChange(writer, {u"replace"_qs, backup, u"an older calendar"_qs},
                                      folder, nth))
        ++nth;
    ASSERT_NE(besideTheBackup(folder), "calendar.QuenloBackup.Ab12Cd")
        << "no kill fell between the writing and the rename";

    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
    EXPECT_EQ(besideTheBackup(folder), "calendar.QuenloBackup calendar.QuenloBackup.Ab12Cd");
    EXPECT_EQ(support::readFile(backup + u".Ab12Cd"_qs), "the user's");
    EXPECT_EQ(support::readFile(backup), before);
}

TEST_F(CalendarTest, AWrittenCalendarNamesEachComponentThatDoesNotReadBackAsWritten)
{
    const QString path = writeCalendarFile(
        u"calendar.ics"_qs,
        calendarText(event(u"one"_qs, u"DTSTART;TZID=Europe/Berlin:20080301T090000\nSUMMARY:One\n"
                                      u"BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"
                                      u"BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT1H\nEND:VALARM\n"_qs)
                     + event(u"two"_qs, u"DTSTART;VALUE=DATE:20080302\nSUMMARY:Two\\, à\n"_qs)
                     + event(u"three"_qs, u"DTSTART:20080303T090000Z\nSUMMARY:Three\n"_qs)
                     + kZone));
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    m_calendar->LoadTimeZones();
    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
    EXPECT_TRUE(m_calendar->ComponentsNotReadBack(path).empty());

    const auto summaries = [&] {
        QStringList names;
        for (const CEntry* component : m_calendar->ComponentsNotReadBack(path)) {
            const CvProperty* name = component->GetData()->Find(u"SUMMARY"_qs);
            names << (name ? name->GetValue() : component->GetData()->Find(u"TZID"_qs)->GetValue());
        }
        return names;
    };
    // The file gives one event back changed and another not at all.
    const QByteArray written = support::readFile(path);
    QByteArray changed = written;
    changed.replace("SUMMARY:One", "SUMMARY:On");
    const qsizetype three = changed.indexOf("BEGIN:VEVENT\r\nUID:three");
    ASSERT_GT(three, 0);
    changed.remove(three, changed.indexOf("END:VEVENT\r\n", three) + 12 - three);
    support::writeFile(path, changed);
    EXPECT_EQ(summaries(), (QStringList{u"One"_qs, u"Three"_qs}));

    // A file that does not read as a calendar gives back none of them.
    support::writeFile(path, written.left(written.size() / 2));
    EXPECT_EQ(summaries().size(), 4) << summaries().join(u", "_qs).toStdString();
}

TEST_F(CalendarTest, AFailedWriteLeavesTheCalendarAlone)
{
    const QString path = writeCalendarFile(u"calendar.ics"_qs, calendarText({}));
    const QByteArray before = support::readFile(path);
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    // The temporary file cannot be made where a folder of its name stands.
    QDir().mkpath(support::scratchPath(u"calendar.Quenlo"_qs));
    EXPECT_EQ(m_calendar->WriteCalendar(path), E_ACCESSDENIED);
    EXPECT_EQ(support::readFile(path), before);
    EXPECT_EQ(m_calendar->WriteCalendar({}), E_INVALIDARG);
}

/// The caller drops the calendar's journal once a write succeeded: by then the new content and
/// the rename that gave it the calendar's name are on the disk, and a write that could not put
/// them there fails.
TEST_F(CalendarTest, AWriteSucceedsOnlyOnceTheNewCalendarIsOnTheDiskUnderItsName)
{
    using Kind = support::DiskFlushes::Kind;
    const QString path = writeCalendarFile(u"flushed.ics"_qs, calendarText({}));
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    {
        support::DiskFlushes flushes;
        ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
        const std::size_t written = flushes.calls().size();
        EXPECT_TRUE(flushes.putOnTheDisk(path, 0, written)) << "the new calendar's content";
        EXPECT_TRUE(flushes.putOnTheDisk(folder, 0, written)) << "the folder, with the rename";
    }

    // The temporary file's flush is the first; without an old calendar there is no backup, and
    // the folder's flush follows it.
    const QByteArray before = support::readFile(path);
    {
        support::DiskFlushes flushes;
        flushes.failNextFlush(Kind::File);
        EXPECT_EQ(m_calendar->WriteCalendar(path), E_FAIL);
    }
    EXPECT_EQ(support::readFile(path), before);
    EXPECT_FALSE(QFileInfo::exists(support::scratchPath(u"flushed.Quenlo"_qs)));

    const QString newPath = support::scratchPath(u"new.ics"_qs);
    support::DiskFlushes flushes;
    flushes.failFlush(Kind::File, 1);
    EXPECT_EQ(m_calendar->WriteCalendar(newPath), E_FAIL);
}

TEST_F(CalendarTest, ZonesComeFromTheFileOrTheSystemTable)
{
    const auto calendar = calendarOf(calendarText(kZone));
    const CICalTimeZone* berlin = calendar->GetTimeZone(u"Europe/Berlin"_qs);
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->m_nStandardBias, -60);
    EXPECT_EQ(berlin->m_nDaylightBias, -120);
    EXPECT_EQ(berlin->m_stStandardDate.month, 10);
    EXPECT_EQ(berlin->m_stStandardDate.day, 5);
    EXPECT_EQ(berlin->m_stStandardDate.hour, 3);
    EXPECT_TRUE(calendar->IsPcZone(berlin));
    EXPECT_EQ(berlin->GetVCalTZ(), u"+01"_qs);

    // A zone that the file lacks is built from the system's table and added to the calendar.
    const CICalTimeZone* newYork = calendar->GetTimeZone(u"America/New_York"_qs);
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->m_nStandardBias, 300);
    EXPECT_EQ(calendar->Collection(kOtherComponents).GetSize(), 2);
    EXPECT_EQ(calendar->GetTimeZone(u"America/New_York"_qs), newYork);
    EXPECT_EQ(calendar->Collection(kOtherComponents).GetSize(), 2);
    EXPECT_FALSE(calendar->GetTimeZone(u"Nowhere/Atall"_qs));

    CICalTimeZone zone;
    zone.ParseStandardOffset(u"-0000"_qs);
    EXPECT_EQ(zone.m_nStandardBias, 0);
    EXPECT_EQ(zone.FormatStandardOffset(), u"+0000"_qs);
    zone.ParseStandardOffset(u"-0500"_qs);
    EXPECT_EQ(zone.FormatStandardOffset(), u"-0500"_qs);
    platform::SystemTime change;
    EXPECT_EQ(RuleToTransitionDate(u"FREQ=YEARLY;BYDAY=-2SU;BYMONTH=3"_qs,
                                   CDateTime(1970, 3, 22, 2, 0, 0), change),
              S_OK);
    EXPECT_EQ(change.day, 4);
    EXPECT_EQ(RuleToTransitionDate(u"FREQ=MONTHLY;BYDAY=1SU"_qs, CDateTime(1970, 4, 1), change),
              E_FAIL);
}

TEST_F(CalendarTest, ANewZoneIsWrittenWithItsPartsAndAStoredTzidLosesItsBackslashes)
{
    const QString stored =
        QString(kZone).replace(u"TZID:Europe/Berlin"_qs, u"TZID:Europe\\\\/Berlin"_qs);
    const QString path = writeCalendarFile(u"zones.ics"_qs, calendarText(stored));
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    m_calendar->LoadTimeZones();
    const CICalTimeZone* berlin = m_calendar->GetTimeZone(u"Europe/Berlin"_qs);
    ASSERT_TRUE(berlin);
    EXPECT_EQ(m_calendar->Collection(kOtherComponents).GetSize(), 1);
    EXPECT_EQ(berlin->GetVCalDaylight(u"20240601T090000"_qs),
              u"TRUE;+02;20240331T010000Z;20241027T010000Z;+01;+02"_qs);

    // Tokyo keeps no daylight time: one STANDARD part from the start of 2000, without a rule.
    const CICalTimeZone* tokyo = m_calendar->GetTimeZone(u"Asia/Tokyo"_qs);
    ASSERT_TRUE(tokyo);
    EXPECT_FALSE(tokyo->HasDaylightSaving());
    EXPECT_EQ(tokyo->m_nStandardBias, -540);
    EXPECT_EQ(tokyo->GetVCalDaylight(u"20240601T090000"_qs), u"FALSE"_qs);
    EXPECT_EQ(tokyo->GetVCalTZ(), u"+09"_qs);
    // New York's parts carry the table's rules.
    ASSERT_TRUE(m_calendar->GetTimeZone(u"America/New_York"_qs));
    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
    const QString written = QString::fromUtf8(support::readFile(path));
    EXPECT_TRUE(written.contains(u"BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"_qs))
        << written.toStdString();
    EXPECT_TRUE(written.contains(u"BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\nBEGIN:STANDARD\r\n"
                                 u"DTSTART:20000101T000000\r\nTZNAME:"_qs))
        << written.toStdString();
    EXPECT_TRUE(written.contains(u"TZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nEND:STANDARD\r\n"
                                 u"END:VTIMEZONE\r\n"_qs));
    EXPECT_TRUE(
        written.contains(u"TZID:America/New_York\r\nBEGIN:STANDARD\r\n"
                         u"DTSTART:20001105T020000\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11"
                         u"\r\n"_qs))
        << written.toStdString();
    EXPECT_TRUE(written.contains(u"BEGIN:DAYLIGHT\r\nDTSTART:20000312T020000\r\n"
                                 u"RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"_qs));
    EXPECT_TRUE(written.contains(u"TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT"_qs));

    // Read back, the written zones give the same changes.
    CICalHelper again;
    ASSERT_EQ(again.ReadCalendar(path), S_OK);
    again.LoadTimeZones();
    const CICalTimeZone* newYork = again.GetTimeZone(u"America/New_York"_qs);
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->m_stDaylightDate.month, 3);
    EXPECT_EQ(newYork->m_stDaylightDate.day, 2);
    EXPECT_EQ(newYork->m_stStandardDate.month, 11);
    EXPECT_EQ(newYork->m_stStandardDate.day, 1);
    EXPECT_EQ(newYork->m_nDaylightBias, 240);
    EXPECT_EQ(again.Collection(kOtherComponents).GetSize(), 3);
}

TEST_F(CalendarTest, AnAttachmentThatAnEarlierWriteBrokeComesBackAsItsData)
{
    // The fold of its line inside the data, escaped as a line break, and an empty line after it.
    const QString path = writeCalendarFile(
        u"calendar.ics"_qs,
        calendarText(event(u"one"_qs, u"DTSTART:20080303T090000Z\nSUMMARY:One\n"
                                      u"ATTACH;ENCODING=BASE64;VALUE=BINARY:VGF3bnksIHJ1YnksIHdo\n"
                                      u" \\n aXRl\n\nX-A:kept\n"_qs)));
    ASSERT_EQ(m_calendar->ReadCalendar(path), S_OK);
    m_calendar->LoadTimeZones();
    ASSERT_EQ(m_calendar->WriteCalendar(path), S_OK);
    EXPECT_TRUE(m_calendar->ComponentsNotReadBack(path).empty());
    const QByteArray written = support::readFile(path);
    EXPECT_TRUE(written.contains("VALUE=BINARY:VGF3bnksIHJ1YnksIHdoaXRl\r\nX-A:kept\r\n"))
        << written.constData();
}
