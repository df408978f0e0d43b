// Windows Calendar's settings file, the property maps and the timing report.

#include "streams.h"

#include "syncmodel/calendarsettings/vistacalsetupobject.h"
#include "syncmodel/calendarsettings/vistacalsetupparser.h"
#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/timing/functiontimer.h"
#include "syncmodel/timing/html.h"
#include "syncmodel/xml/streamhandler.h"

#include "support/files.h"
#include "support/process.h"

#include <QDir>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace syncmodel;
using vobjecttest::bytesOf;
using vobjecttest::streamOf;

namespace {

// Five calendars that differ in one respect each: quotes as part of a name, FALSE beside true and
// TRUE, a subscription's GUID, an element in a foreign namespace, and one with no name whose
// Enabled is 1. Several tests below count on this order and on these names.
const QByteArray kSettings = R"(<?xml version="1.0" encoding="utf-8"?>
<CalendarSettings>
  <VCalendar><Name>'Work'</Name><Enabled>FALSE</Enabled></VCalendar>
  <VCalendar><Name>Übersicht "Familie"</Name><Enabled>true</Enabled></VCalendar>
  <VCalendar><Name>Holidays</Name><SubscribeGUID>{1234}</SubscribeGUID><Enabled>TRUE</Enabled></VCalendar>
  <VCalendar xmlns="urn:other"><Name>Hidden</Name><Enabled>TRUE</Enabled></VCalendar>
  <VCalendar><Enabled>1</Enabled></VCalendar>
</CalendarSettings>)";

// The pointers returned are borrowed from `objects`, which the caller must keep alive for as long
// as it reads them. The cast is unchecked, so the list may hold nothing but what this parser puts
// there.
std::vector<const CVistaCalSetupObject*> calendarsOf(const QByteArray& bytes,
                                                     CXMLObjectArray& objects)
{
    // The parser keeps a pointer to the source, so the source is declared first and is destroyed
    // last.
    CStreamHandler source{CByteStream(bytes)};
    CVistaCalSetupParser parser(&source);
    parser.SetObjectList(&objects);
    parser.ParseStream(false, false, false);
    std::vector<const CVistaCalSetupObject*> calendars;
    for (const auto& object : objects)
        calendars.push_back(static_cast<const CVistaCalSetupObject*>(object.get()));
    return calendars;
}

// The file holds just the opening line of a calendar, since the finder's tests turn on which files
// exist and not on events. The name goes into the path as it is, quotes included.
void writeCalendar(const QString& name)
{
    support::writeFile(WindowsCalendarFolder() + u'/' + name + u".ics"_qs, "BEGIN:VCALENDAR\r\n");
}

TEST(CalendarSettings, ReadsEveryPlainCalendar)
{
    CXMLObjectArray objects;
    const auto calendars = calendarsOf(kSettings, objects);
    // Five elements give four objects: the one in the namespace urn:other is left out, so index 3
    // is the calendar without a name.
    ASSERT_EQ(calendars.size(), 4u);
    // The parser keeps the single quotes; it is the finder that matches 'Work' to Work.ics, as the
    // next test shows.
    EXPECT_EQ(calendars[0]->GetCalendarName(), u"'Work'"_qs);
    EXPECT_FALSE(calendars[0]->IsEnabled());
    EXPECT_EQ(calendars[1]->GetCalendarName(), u"Übersicht \"Familie\""_qs);
    EXPECT_TRUE(calendars[1]->IsEnabled());
    EXPECT_EQ(calendars[2]->GetSubscribeGUID(), u"{1234}"_qs);
    EXPECT_TRUE(calendars[3]->GetCalendarName().isEmpty());
    // The text 1 does not enable a calendar, while the lower-case true above does.
    EXPECT_FALSE(calendars[3]->IsEnabled());
    EXPECT_EQ(calendars[0]->GetName(), u"VCalendar"_qs);
    EXPECT_EQ(const_cast<CVistaCalSetupObject*>(calendars[0])->Write(false, nullptr, nullptr), -1);

    // The text is cut just before the root's end tag. All its calendars are complete by then, yet
    // the list stays empty: a broken document yields no partial result.
    CXMLObjectArray unfinished;
    EXPECT_TRUE(
        calendarsOf(kSettings.left(kSettings.indexOf("</CalendarSettings>")), unfinished).empty());
}

TEST(CalendarSettings, FindsTheDefaultCalendar)
{
    // With neither a settings file nor a calendar file the search still succeeds and leaves the
    // caller's path alone, so S_OK by itself does not mean that a calendar was found.
    QString path = u"unchanged"_qs;
    CWindowsCalendarFinder finder;
    EXPECT_EQ(finder.FindDefaultCalendar(path), S_OK);
    EXPECT_EQ(path, u"unchanged"_qs);

    support::writeFile(WindowsCalendarFolder() + u"/Settings.xml"_qs, kSettings);
    // Now calendars are listed but none has its file, which is an error, unlike having no list at
    // all.
    EXPECT_EQ(finder.FindDefaultCalendar(path), E_INVALIDARG);
    writeCalendar(u"Work"_qs);
    writeCalendar(u"Holidays"_qs);
    // Holidays is enabled and has a file but is a subscription, so it is passed over. The enabled
    // family calendar has no file yet, which leaves Work, although it is disabled.
    EXPECT_EQ(finder.FindDefaultCalendar(path), S_OK);
    EXPECT_EQ(path, WindowsCalendarFolder() + u"/Work.ics"_qs);
    // Once its file exists, the enabled calendar wins over Work, which stands earlier in the list.
    writeCalendar(u"Übersicht \"Familie\""_qs);
    EXPECT_EQ(finder.FindDefaultCalendar(path), S_OK);
    EXPECT_EQ(path, WindowsCalendarFolder() + u"/Übersicht \"Familie\".ics"_qs);
}

TEST(CalendarSettings, WithoutTheSettingsFileTheFolderCalendarFilesStandForTheList)
{
    // This needs a calendar folder that is empty at the start, so files written by the tests above
    // must not be left in it.
    EXPECT_TRUE(LocalWindowsCalendars().isEmpty());
    writeCalendar(u"Work"_qs);
    writeCalendar(u"Home"_qs);
    support::writeFile(WindowsCalendarFolder() + u"/Home.QuenloBackup"_qs, "BEGIN:VCALENDAR\r\n");
    support::writeFile(WindowsCalendarFolder() + u"/Old.ICS"_qs, "BEGIN:VCALENDAR\r\n");
    // Work was written first, so the names come back sorted. Neither the backup nor Old.ICS, with
    // its upper-case ending, is taken for a calendar.
    EXPECT_EQ(LocalWindowsCalendars(), (QStringList{u"Home"_qs, u"Work"_qs}));
    EXPECT_FALSE(WindowsCalendarListsCalendars());
    QString path;
    EXPECT_EQ(CWindowsCalendarFinder().FindDefaultCalendar(path), S_OK);
    EXPECT_EQ(path, WindowsCalendarFolder() + u"/Home.ics"_qs);

    // Once the settings file lists a calendar of this computer, its list alone counts.
    support::writeFile(WindowsCalendarFolder() + u"/Settings.xml"_qs, kSettings);
    // Home has a file but is not in the settings, so it drops out. The family calendar is listed
    // without a file, which the list allows; the finder below does need a file and therefore
    // settles on Work.
    EXPECT_EQ(LocalWindowsCalendars(), (QStringList{u"Work"_qs, u"Übersicht \"Familie\""_qs}));
    EXPECT_TRUE(WindowsCalendarListsCalendars());
    EXPECT_EQ(CWindowsCalendarFinder().FindDefaultCalendar(path), S_OK);
    EXPECT_EQ(path, WindowsCalendarFolder() + u"/Work.ics"_qs);
}

TEST(CalendarSettings, ANameCannotLeadOutOfTheFolder)
{
    support::writeFile(WindowsCalendarFolder() + u"/Settings.xml"_qs,
                       "<CalendarSettings><VCalendar><Name>../../escape</Name><Enabled>TRUE"
                       "</Enabled></VCalendar></CalendarSettings>");
    // The file that the name points to really exists, so the error below comes from the name
    // itself and not from a missing file.
    support::writeFile(WindowsCalendarFolder() + u"/../../escape.ics"_qs, "x");
    QString path;
    EXPECT_EQ(CWindowsCalendarFinder().FindDefaultCalendar(path), E_INVALIDARG);
}

TEST(PropertyMaps, TargetsIndexesAndInstances)
{
    CMapSetup maps;
    ASSERT_EQ(maps.ResetDataType(4), 1);
    maps.AddPropertyMapSide0(4, u"TEL"_qs, u"WORK"_qs, CMapSetup::kMapIn, u"TEL;WORK;VOICE"_qs);
    // Two sources share one target. The second entry gets the ending [2] and the zero-based
    // instance 1, while both keep the same index into the common list.
    maps.AddPropertyMapSide0(4, u"TEL"_qs, u"WORK;FAX"_qs, CMapSetup::kMapIn, u"TEL;WORK;VOICE"_qs);
    maps.AddPropertyMap(4, u"N"_qs, CMapSetup::kMapIn | CMapSetup::kMapOut, {}, u"N"_qs);
    const CMapEntry* in = maps.GetMapEntriesIn(0, 4);
    // The count stays at two because the map for N adds nothing to the incoming entries of side 0;
    // it is found on side 1 further down.
    ASSERT_EQ(in->GetData()->GetCount(), 2);
    EXPECT_EQ(in->GetData()->GetAt(1)->GetValue(), u"TEL;WORK;VOICE;[2]"_qs);
    const auto* first = dynamic_cast<const CMapData*>(in->GetData()->GetAt(0)->GetLink());
    const auto* second = dynamic_cast<const CMapData*>(in->GetData()->GetAt(1)->GetLink());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->index, second->index);
    EXPECT_EQ(second->instance, 1);
    QString name;
    QString parameters;
    // The target is split at its first semicolon, and the [2] of the entry's value does not show
    // up in the parameters.
    EXPECT_EQ(maps.GetTargetProperty(4, second, name, parameters), 1);
    EXPECT_EQ(name, u"TEL"_qs);
    EXPECT_EQ(parameters, u"WORK;VOICE"_qs);
    const auto* n =
        dynamic_cast<const CMapData*>(maps.GetMapEntriesIn(1, 4)->GetData()->GetAt(0)->GetLink());
    ASSERT_TRUE(n);
    EXPECT_EQ(maps.GetCommonList(4)->GetAt(n->index)->GetName(), u"N"_qs);
    EXPECT_TRUE(maps.GetCommonList(4)->GetAt(n->index)->GetParameters().isEmpty());

    auto stream = streamOf();
    ASSERT_EQ(maps.Save(stream.get()), S_OK);
    CMapSetup loaded;
    ASSERT_EQ(loaded.Load(stream.get()), S_OK);
    QString before;
    QString after;
    maps.Dump(&before, true);
    loaded.Dump(&after, true);
    EXPECT_TRUE(after.contains(u"MapData.IsMapped[0] = (CON)\n"_qs)) << after.toStdString();
    EXPECT_TRUE(after.contains(
        u"MapData.MapEntriesIn[0][CON] =        TEL;WORK                 to TEL;WORK;VOICE;[1]\n"_qs))
        << after.toStdString();
    EXPECT_TRUE(after.contains(u"vData[CON][00] = TEL;WORK;VOICE; has no MapID\n"_qs))
        << after.toStdString();
    int start = -1;
    int end = -1;
    loaded.GetMapEntriesIn(0, 4)->FindNameRange(u"TEL"_qs, start, end);
    // The range is half open: the two TEL entries are at 0 and 1, so the end is 2. It is asked of
    // the loaded copy, which shows that loading keeps the entries findable by name.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);

    // Texts of a map go into the dump as they stand, even when they look like placeholders.
    CMapSetup percent;
    percent.ResetDataType(7);
    // If the dump were filled by chained calls of QString::arg, a %5 or %6 brought in by one text
    // would be replaced by a later call.
    percent.AddPropertyMapSide0(7, u"X-%6"_qs, u"%5"_qs, CMapSetup::kMapIn, u"X-%4"_qs);
    QString dump;
    percent.Dump(&dump, true);
    EXPECT_TRUE(dump.contains(
        u"MapData.MapEntriesIn[0][NOT] =       X-%6;%5                   to X-%4;[1]\n"_qs))
        << dump.toStdString();
}

TEST(PropertyMaps, NumbersOfMappings)
{
    CMapSetup maps;
    maps.ResetDataType(0);
    maps.AddMapEntry(0, 0, u"X"_qs, {}, u"DTSTART"_qs, CMapSetup::kMapIn);
    auto* property = maps.GetMapEntriesIn(0, 0)->GetData()->GetAt(0);
    // The value is replaced by one without a bracketed number. After saving and loading, the
    // instance then reads 65534 rather than a small zero-based number.
    property->SetValue(u"DTSTART"_qs);
    auto stream = streamOf();
    maps.Save(stream.get());
    CMapSetup loaded;
    loaded.Load(stream.get());
    const auto* data =
        dynamic_cast<const CMapData*>(loaded.GetMapEntriesIn(0, 0)->GetData()->GetAt(0)->GetLink());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->instance, 65534);

    CMapSetup empty;
    auto zeros = streamOf(QByteArray(8, '\0'));
    EXPECT_EQ(empty.Load(zeros.get()), S_OK);
    auto saved = streamOf();
    EXPECT_EQ(empty.Save(saved.get()), S_OK);
    EXPECT_EQ(bytesOf(saved.get()), QByteArray(8, '\0'));

    // The length is given explicitly because the second byte is zero: without it QByteArray would
    // stop there and hold a single byte.
    auto huge =
        streamOf(QByteArray("\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\x7F", 14));
    EXPECT_EQ(CMapSetup().Load(huge.get()), E_FAIL);
}

TEST(ApplicationKeys, NamesOfTheEngines)
{
    EXPECT_EQ(GetEngineDisplayName(u"OUTLOOK2"_qs, 1, nullptr),
              u"Microsoft Outlook 2000 and later"_qs);
    EXPECT_EQ(GetEngineDisplayName(u"SYNCML"_qs, 0, nullptr), u"Phone"_qs);
    // A key that has no display name is returned unchanged, so callers get a text to show in this
    // case too.
    EXPECT_EQ(GetEngineDisplayName(u"UNKNOWNAPP"_qs, 1, nullptr), u"UNKNOWNAPP"_qs);
}

TEST(Timing, ExclusiveTimesAndTheReport)
{
    std::uint32_t now = 0;
    // The clock reads `now` by reference, so time passes only where the test adds to it, and `now`
    // has to outlive the timer.
    CDebugTimer timer([&now] { return now; });
    timer.Switch(u"Synch"_qs, u"Read"_qs, true);
    now += 100;
    timer.Switch(u"Engine"_qs, u"ReadSource"_qs, true);
    now += 59999;
    timer.Leave();
    now += 900;
    {
        // The lower-case component is counted as an entry of its own, which makes three in all.
        // Stop ends the step early, and the destructor must not leave a second time: that would
        // close the outer step before the next 50 are added, giving it 1000 instead of 1050.
        CFunctionTimer scope(timer, u"synch"_qs, u"Read"_qs);
        now += 1;
        scope.Stop();
    }
    now += 50;
    timer.Leave();
    EXPECT_EQ(timer.GetDepth(), 0);
    // Leaving an empty stack charges nothing.
    timer.Leave();
    const auto& statistics = timer.GetStatistics();
    ASSERT_EQ(statistics.GetSize(), 3);
    // The outer step is charged only while it is innermost: 100 + 900 + 50 = 1050.
    EXPECT_EQ(statistics.GetAt(0)->timeTaken, 1050u);
    EXPECT_EQ(statistics.GetAt(1)->timeTaken, 59999u);
    EXPECT_EQ(statistics.GetAt(2)->timeTaken, 1u);
    EXPECT_EQ(statistics.GetAt(2)->calls, 1);

    QString html;
    EXPECT_FALSE(timer.GetReport(html));
    EXPECT_TRUE(html.contains(u"<FONT COLOR=\"#000000\">  0 : 59 .999</FONT>"_qs));
    // The sum of all entries, 1050 + 59999 + 1 = 61050 milliseconds, is shown as 1 minute and
    // 1.050 seconds.
    EXPECT_TRUE(html.contains(u"<FONT COLOR=\"#FF0000\">  1 : 01 .050</FONT>"_qs));
    EXPECT_TRUE(html.contains(u"<FONT COLOR=\"#00AA00\">  0 : 00 .001</FONT>"_qs));
    EXPECT_TRUE(html.contains(u">98%<"_qs));
    // Shares are rounded and not cut off: 1050 of 61050 is 1.72 percent, shown as 2.
    EXPECT_TRUE(html.contains(u">2%<"_qs));
    const QString file = support::writeFile(u"report.html"_qs, html.toUtf8());
    const auto lint = support::run(u"xmllint"_qs, {u"--html"_qs, u"--noout"_qs, file});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    EXPECT_TRUE(lint.errors.isEmpty()) << lint.errors.toStdString();

    CDebugTimer idle;
    QString empty;
    EXPECT_TRUE(idle.GetReport(empty));
    EXPECT_TRUE(empty.contains(u"<FONT COLOR=\"#00AA00\">  0 : 00 .000</FONT>"_qs));
    EXPECT_TRUE(empty.contains(u"<FONT COLOR=\"#00AA00\">"_qs + QString(54, u' ')
                               + u"0 : 00 .001</FONT>"_qs));
}

TEST(Timing, TwoThreadsTimingAtOnceLoseNoCall)
{
    // A look at the settings on one thread while a run times its steps on another.
    CDebugTimer timer;
    constexpr int kSteps = 20000;
    const auto timeSteps = [&timer](const QString& component) {
        for (int step = 0; step < kSteps; ++step) {
            // Each pass enters a step and leaves it when the scope ends. The 50 names spread the
            // calls of one component over 50 entries of 400 calls, which is why they are added up
            // per component below.
            CFunctionTimer scope(timer, component, u"Step %1"_qs.arg(step % 50));
        }
    };
    std::thread run(timeSteps, u"Run"_qs);
    std::thread look(timeSteps, u"Look"_qs);
    // Both threads have to be finished before the statistics are read, as the loop below goes
    // through them directly.
    run.join();
    look.join();

    EXPECT_EQ(timer.GetDepth(), 0);
    std::map<QString, int> calls;
    for (const auto& entry : timer.GetStatistics())
        calls[entry->component] += entry->calls;
    EXPECT_EQ(calls, (std::map<QString, int>{{u"Look"_qs, kSteps}, {u"Run"_qs, kSteps}}));
}

TEST(Timing, AThreadLeavesItsOwnStepWhileAnotherTimesOneBeside)
{
    // A run's step is open when a look at the settings enters one of its own on another thread;
    // the run leaves its step before the look ends. Each leave ends the thread's own step, and
    // the innermost step open is charged: the run until the look begins, the look from then on.
    std::uint32_t now = 0;
    // `now` is a plain variable read on two threads. That works because the stages order each
    // access: the other thread reads it before it reaches stage 1 and again only after stage 2,
    // and this thread changes it in between.
    CDebugTimer timer([&now] { return now; });
    timer.Switch(u"Run"_qs, u"Step"_qs, true);
    std::mutex lock;
    std::condition_variable changed;
    int stage = 0;
    const auto reach = [&](int next) {
        const std::lock_guard guard(lock);
        stage = next;
        changed.notify_all();
    };
    const auto await = [&](int wanted) {
        std::unique_lock guard(lock);
        // The predicate also covers a stage reached before the wait begins. It tests for equality,
        // so a stage must not be passed before its waiter has seen it; here stage 2 is set only
        // after the wait for 1 has returned.
        changed.wait(guard, [&] { return stage == wanted; });
    };
    now = 10;
    std::thread look([&] {
        timer.Switch(u"Look"_qs, u"Settings"_qs, true);
        reach(1);
        await(2);
        timer.Leave();
    });
    await(1);
    now = 20;
    // Run's step lies beneath Look's at this point. Were the innermost step simply removed, Look
    // would end at 20 and Run would be charged up to 50, giving 10 and 40 instead of 40 and 10.
    timer.Leave();
    now = 50;
    reach(2);
    look.join();

    EXPECT_EQ(timer.GetDepth(), 0);
    std::map<QString, std::uint32_t> times;
    for (const auto& entry : timer.GetStatistics())
        times[entry->component] = entry->timeTaken;
    EXPECT_EQ(times, (std::map<QString, std::uint32_t>{{u"Look"_qs, 40u}, {u"Run"_qs, 10u}}));
}

TEST(Html, Builders)
{
    EXPECT_EQ(HtmlCell(u"x"_qs, u"top"_qs, -1),
              u"<TD VALIGN=\"top\"><FONT FACE=\"MS Shell Dlg\" SIZE=-1>x</FONT></TD>"_qs);
    EXPECT_EQ(
        HtmlCell(u"x"_qs, u"top"_qs, 175),
        u"<TD VALIGN=\"top\" WIDTH=\"175\"><FONT FACE=\"MS Shell Dlg\" SIZE=-1>x</FONT></TD>"_qs);
    EXPECT_EQ(HtmlTableStart(100, 2, 0),
              u"<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"0\">"_qs);
    // The colour holds red in its lowest byte and the top byte is ignored: 0xAAFF8000 has red 00,
    // green 80 and blue FF, written as #0080FF.
    EXPECT_EQ(HtmlFontColor(u"x"_qs, 0xAAFF8000), u"<FONT COLOR=\"#0080FF\">x</FONT>"_qs);
    EXPECT_EQ(HtmlFontSize(u"x"_qs, 1, true), u"<FONT SIZE=+1>x</FONT>"_qs);
    EXPECT_EQ(HtmlFontSize(u"x"_qs, 1, false), u"<FONT SIZE=-1>x</FONT>"_qs);
    // A negative count gives an empty text.
    EXPECT_EQ(HtmlBreaks(-1), QString());
    EXPECT_EQ(HtmlBreaks(2), u"<BR/><BR/>"_qs);
    EXPECT_EQ(HtmlStyled(u"x"_qs, true, true, 0xFF), u"<FONT COLOR=\"#FF0000\"><B>x</B></FONT>"_qs);
    EXPECT_EQ(HtmlStyled(u"x"_qs, false, false, 0xFF), u"x"_qs);
    // An image whose file does not exist gives no tag at all. The file written next is no real
    // picture, so its content is not checked.
    EXPECT_EQ(HtmlImage(u"/no/such/file.png"_qs, u"alt"_qs, 2), QString());
    const QString image = support::writeFile(u"icon.png"_qs, "png");
    EXPECT_EQ(HtmlImage(image, u"alt"_qs, 2),
              u"<IMG SRC=\""_qs + image
                  + u"\" BORDER=0 ALIGN=\"MIDDLE\" ALT=\"alt\" HSPACE=2/>"_qs);
    QString text = u"a<b>&\"c'"_qs;
    EscapeHtml(text);
    EXPECT_EQ(text, u"a&lt;b&gt;&amp;&quot;c'"_qs);
}

TEST(Html, EscapingInPlaceAndAppendingGiveTheSameText)
{
    struct Case
    {
        QString text;
        bool apostrophes;
        QString escaped;
    };
    // The third case shows that text which already looks escaped is escaped again. An ampersand
    // must be handled before or together with the other characters, or the one in a fresh &lt;
    // would itself be escaped.
    const Case cases[] = {
        {{}, false, {}},
        {u"plain title"_qs, false, u"plain title"_qs},
        {u"&amp;"_qs, false, u"&amp;amp;"_qs},
        {u"<<>>"_qs, false, u"&lt;&lt;&gt;&gt;"_qs},
        {u"\"O'Neill\" & Sons"_qs, false, u"&quot;O'Neill&quot; &amp; Sons"_qs},
        {u"\"O'Neill\" & Sons"_qs, true, u"&quot;O&apos;Neill&quot; &amp; Sons"_qs},
        {u"'"_qs, true, u"&apos;"_qs},
        {u"Grüße <Zoë>"_qs, false, u"Grüße &lt;Zoë&gt;"_qs},
    };
    for (const Case& c : cases) {
        QString inPlace = c.text;
        EscapeHtml(inPlace, c.apostrophes);
        EXPECT_EQ(inPlace, c.escaped) << c.text.toStdString();
        // The target starts with markup of its own, which must stay as it is: only the appended
        // text is escaped.
        QString appended = u"<HR/>"_qs;
        AppendEscapedHtml(appended, c.text, c.apostrophes);
        EXPECT_EQ(appended, u"<HR/>"_qs + c.escaped) << c.text.toStdString();
    }
}

} // namespace
