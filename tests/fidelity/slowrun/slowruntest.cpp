// A run that starts afresh, as after the anchors of the phone's calendar were lost, between a
// phone and each PC calendar store, made as the partnership wizard makes it: an alarm or a series
// that the phone's user changed, that the PC's user changed in the files where the store's
// application keeps it, or that both changed, ends on both sides as the one who changed it left
// it, or as the conflict setting says, and nothing that neither changed is named as kept
// differently or doubled; so too for an entry that the PC's user made, which the first run sent
// to the phone. The PC's store is read by its own dump tool and python3-icalendar, the phone by
// its own dump.

#include "roundtrip.h"

#include "phonetransport.h"

#include "phone/api/calendar.h"

#include "smlserver/support/profile.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "platform/resolver.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using roundtrip::Store;

const QString kScripts = QStringLiteral(SLOWRUN_SOURCE);

/// What a conflict setting of 0 and of 1 lets win.
constexpr std::uint16_t kThePhoneWins = 0;
constexpr std::uint16_t kThePcWins = 1;

struct PcCalendar
{
    Store store;
    const char* name;
    /// How edit.py names the store.
    const char* editor;
    /// The store keeps a series as one entry with its rule; the Organizer keeps its occurrences.
    bool repeats;
    std::uint16_t conflicts;
    /// The phone takes its times in UTC; without, in the PC's local time.
    bool phoneInUtc = true;
};

std::ostream& operator<<(std::ostream& out, const PcCalendar& calendar)
{
    return out << calendar.name
               << (calendar.conflicts == kThePhoneWins ? " phone wins" : " PC wins")
               << (calendar.phoneInUtc ? "" : ", phone in local time");
}

/// An alarm that many minutes before the start, or none, and the days after the first on which
/// the entry takes place.
struct Timing
{
    int alarmMinutes = -1;
    std::vector<int> days = {0};
};

/// An edit of the PC's calendar as edit.py makes it: "new", "alarm" and "no-alarm" in every
/// store, "weekly", "count" and "exception" in a Windows Calendar file, Outlook and Notes,
/// "todo" in a Windows Calendar file, and its number.
struct PcEdit
{
    const char* kind;
    int value;
};

struct Case
{
    const char* title;
    /// The entry's alarm and repeat lines on the phone before the first run; a "%1" in them is
    /// the start's day, "%2" its second day after, "%3" its weekday, "%4" and "%5" its days one
    /// and two weeks after, all on the phone's clock, UTC. Empty for an entry made on the PC.
    const char* first;
    /// The same lines after the phone's user changed them.
    std::optional<const char*> onThePhone;
    std::optional<PcEdit> onThePc;
    Timing phoneWins;
    /// Where it differs from what the phone's winning leaves.
    std::optional<Timing> pcWins = std::nullopt;
    bool needsRepeats = false;
    /// The edits that make the entry in the PC's store before the first run, which sends it to
    /// the phone; none for an entry that the phone had first.
    std::vector<PcEdit> madeOnThePc = {};
    /// What the phone holds from the first run on, where the PC holds more: a to-do of a
    /// Windows Calendar file reaches the phone without its repeat, which the file keeps.
    std::optional<Timing> onThePhoneAs = std::nullopt;
};

const std::vector<int> kFiveDays = {0, 1, 2, 3, 4};
const std::vector<int> kFourWeeks = {0, 7, 14, 21};

const std::vector<PcEdit> kPcNew = {{"new", 0}};
const std::vector<PcEdit> kPcAlarm = {{"new", 0}, {"alarm", 10}};
/// Four weeks with the second week left out.
const std::vector<PcEdit> kPcWeekly = {{"new", 0}, {"weekly", 4}, {"exception", 7}};
/// Due at the case's start, four weeks in a row.
const std::vector<PcEdit> kPcWeeklyTodo = {{"todo", 0}, {"weekly", 4}};

const Case kCases[] = {
    {"Alarm moved on the phone", "AALARM:%1T205000Z\r\n", "AALARM:%1T203000Z\r\n", {}, {30}},
    {"Alarm added on the phone", "", "AALARM:%1T204500Z\r\n", {}, {15}},
    {"Alarm removed on the phone", "AALARM:%1T205000Z\r\n", "", {}, {}},
    {"Count changed on the phone",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #3\r\n",
     {},
     {-1, {0, 1, 2}},
     std::nullopt,
     true},
    {"Exception added on the phone",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #5\r\nEXDATE:%2T210000Z\r\n",
     {},
     {-1, {0, 1, 3, 4}},
     std::nullopt,
     true},
    {"Kept",
     "AALARM:%1T205000Z\r\nRRULE:D1 #5\r\n",
     std::nullopt,
     {},
     {10, kFiveDays},
     std::nullopt,
     true},
    // The phone repeats on the start's weekday in UTC, the PC on the next one east of it.
    {"Weekly kept",
     "RRULE:W1 %3 #4\r\n",
     std::nullopt,
     {},
     {-1, {0, 7, 14, 21}},
     std::nullopt,
     true},
    {"Weekly count changed on the phone",
     "RRULE:W1 %3 #4\r\n",
     "RRULE:W1 %3 #3\r\n",
     {},
     {-1, {0, 7, 14}},
     std::nullopt,
     true},
    {"Alarm moved on the PC", "AALARM:%1T205000Z\r\n", std::nullopt, PcEdit{"alarm", 25}, {25}},
    {"Alarm added on the PC", "", std::nullopt, PcEdit{"alarm", 20}, {20}},
    {"Weekly count changed on the PC",
     "RRULE:W1 %3 #4\r\n",
     std::nullopt,
     PcEdit{"count", 2},
     {-1, {0, 7}},
     std::nullopt,
     true},
    {"Alarm removed on the PC", "AALARM:%1T205000Z\r\n", std::nullopt, PcEdit{"no-alarm", 0}, {}},
    {"Exception added on the PC",
     "RRULE:D1 #5\r\n",
     std::nullopt,
     PcEdit{"exception", 2},
     {-1, {0, 1, 3, 4}},
     std::nullopt,
     true},
    {"Count changed on the PC",
     "RRULE:D1 #5\r\n",
     std::nullopt,
     PcEdit{"count", 3},
     {-1, {0, 1, 2}},
     std::nullopt,
     true},
    {"Alarm moved on both sides",
     "AALARM:%1T205000Z\r\n",
     "AALARM:%1T203000Z\r\n",
     PcEdit{"alarm", 25},
     {30},
     Timing{25}},
    {"Count changed on both sides",
     "RRULE:D1 #5\r\n",
     "RRULE:D1 #3\r\n",
     PcEdit{"count", 4},
     {-1, {0, 1, 2}},
     Timing{-1, {0, 1, 2, 3}},
     true},
    {"Made on the PC", "", std::nullopt, {}, {}, std::nullopt, false, kPcNew},
    {"Made on the PC with an alarm", "", std::nullopt, {}, {10}, std::nullopt, false, kPcAlarm},
    {"Weekly with an exception made on the PC",
     "",
     std::nullopt,
     {},
     {-1, {0, 14, 21}},
     std::nullopt,
     true,
     kPcWeekly},
    {"Alarm made on the PC moved on the phone",
     "",
     "AALARM:%1T203000Z\r\n",
     {},
     {30},
     std::nullopt,
     false,
     kPcAlarm},
    {"Alarm made on the PC moved on the PC",
     "",
     std::nullopt,
     PcEdit{"alarm", 25},
     {25},
     std::nullopt,
     false,
     kPcAlarm},
    {"Alarm made on the PC moved on both sides",
     "",
     "AALARM:%1T203000Z\r\n",
     PcEdit{"alarm", 25},
     {30},
     Timing{25},
     false,
     kPcAlarm},
    {"Weekly made on the PC ended sooner on the PC",
     "",
     std::nullopt,
     PcEdit{"count", 3},
     {-1, {0, 14}},
     std::nullopt,
     true,
     kPcWeekly},
    {"Weekly to-do made on the PC",
     "",
     std::nullopt,
     {},
     {-1, kFourWeeks},
     std::nullopt,
     true,
     kPcWeeklyTodo,
     Timing{}},
    {"Weekly to-do made on the PC ended sooner on the PC",
     "",
     std::nullopt,
     PcEdit{"count", 2},
     {-1, {0, 7}},
     std::nullopt,
     true,
     kPcWeeklyTodo,
     Timing{}},
    {"Weekly made on the PC given an exception on the phone",
     "",
     "RRULE:W1 %3 #4\r\nEXDATE:%4T210000Z;%5T210000Z\r\n",
     {},
     {-1, {0, 21}},
     std::nullopt,
     true,
     kPcWeekly},
};

/// Each entry starts at 21:00 UTC on a day of its own from three days ahead: the next morning
/// on a clock east of UTC, such as Sydney's.
QDateTime startOf(int index)
{
    return QDateTime(QDateTime::currentDateTimeUtc().date().addDays(3 + index), QTime(21, 0),
                     Qt::UTC);
}

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// The line that items.py prints for an entry of that start and timing.
QString expectedLine(const QString& title, const QDateTime& start, const Timing& timing)
{
    QStringList days;
    for (const int day : timing.days)
        days << utcText(start.addDays(day));
    days.sort();
    const QString alarm =
        timing.alarmMinutes < 0 ? QString() : utcText(start.addSecs(-60 * timing.alarmMinutes));
    return title + u'|' + alarm + u'|' + days.join(u',');
}

/// The alarm and the days of the entry at the first run.
Timing firstTiming(const Case& entry)
{
    Timing first;
    for (const PcEdit& edit : entry.madeOnThePc) {
        if (qstrcmp(edit.kind, "alarm") == 0)
            first.alarmMinutes = edit.value;
        else if (qstrcmp(edit.kind, "weekly") == 0)
            first.days = std::vector<int>(kFourWeeks.begin(), kFourWeeks.begin() + edit.value);
        else if (qstrcmp(edit.kind, "exception") == 0)
            std::erase(first.days, edit.value);
    }
    // Every alarm that the phone has first is ten minutes ahead, every series daily five times
    // or weekly four times.
    const QByteArray lines = entry.first;
    if (lines.contains("AALARM"))
        first.alarmMinutes = 10;
    if (lines.contains("RRULE"))
        first.days = lines.contains("RRULE:W1") ? kFourWeeks : kFiveDays;
    return first;
}

QDateTime phoneMoment(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

/// The repeat type of the phone's dump that steps by weeks; the others of the cases step by days.
constexpr int kPhoneWeekly = 2;

/// The same line for an entry of the phone's own dump, whose series repeat daily or on the
/// start's weekday; for a to-do, the moments that its occurrences are due.
QString phoneLine(const QJsonObject& entry)
{
    const QDateTime start = phoneMoment(entry[u"start"_qs]);
    QStringList exceptions;
    for (const QJsonValue exception : entry[u"exceptions"_qs].toArray())
        exceptions << utcText(phoneMoment(exception));
    QStringList days;
    const QJsonObject repeat = entry[u"recurrence"_qs].toObject();
    const QDateTime last = repeat[u"type"_qs].toInt() == 0 ? start : phoneMoment(repeat[u"end"_qs]);
    const int step = repeat[u"type"_qs].toInt() == kPhoneWeekly ? 7 : 1;
    const qint64 due = entry[u"type"_qs].toInt() == int(phone::kEntryTodo)
                           ? start.secsTo(phoneMoment(entry[u"end"_qs]))
                           : 0;
    for (QDateTime day = start; day <= last && days.size() < 60; day = day.addDays(step)) {
        if (!exceptions.contains(utcText(day)))
            days << utcText(day.addSecs(due));
    }
    const QString alarm =
        entry[u"alarm"_qs].isNull() ? QString() : utcText(phoneMoment(entry[u"alarm"_qs]));
    return entry[u"subject"_qs].toString() + u'|' + alarm + u'|' + days.join(u',');
}

class SlowRun : public testing::TestWithParam<PcCalendar>
{
protected:
    std::vector<const Case*> cases() const
    {
        std::vector<const Case*> chosen;
        for (const Case& entry : kCases) {
            const bool onThePc = entry.onThePc.has_value();
            if ((entry.needsRepeats && !GetParam().repeats)
                || (onThePc && !storeTakes(*entry.onThePc, entry))
                || !std::all_of(entry.madeOnThePc.begin(), entry.madeOnThePc.end(),
                                [&](const PcEdit& edit) { return storeTakes(edit, entry, true); }))
                continue;
            if (GetParam().conflicts == kThePcWins && !(onThePc && entry.onThePhone))
                continue;
            chosen.push_back(&entry);
        }
        return chosen;
    }

    /// Whether edit.py can make the edit in the run's store: an entry and an alarm in each, a
    /// series in each but the Organizer, a to-do only in a Windows Calendar file,
    /// and a new alarm, also of an entry that it is `making`, not in the Organizer, whose alarms
    /// are records of their own.
    bool storeTakes(const PcEdit& edit, const Case& entry, bool making = false) const
    {
        const bool alarm = qstrcmp(edit.kind, "alarm") == 0;
        if (qstrcmp(edit.kind, "new") == 0)
            return true;
        if (qstrcmp(edit.kind, "todo") == 0)
            return GetParam().store == Store::WindowsCalendar;
        if (!alarm && qstrcmp(edit.kind, "no-alarm") != 0)
            return GetParam().store != Store::Organizer;
        const bool newAlarm = alarm && (making || firstTiming(entry).alarmMinutes < 0);
        return !(newAlarm && GetParam().store == Store::Organizer);
    }

    /// The event of the case as the phone holds it: `lines` for its alarm and repeat.
    static QByteArray phoneEvent(const Case& entry, int index, const char* lines)
    {
        const QDateTime start = startOf(index);
        const QString day = start.toString(u"yyyyMMdd"_qs);
        static const char16_t* const kWeekdays[] = {u"MO", u"TU", u"WE", u"TH",
                                                    u"FR", u"SA", u"SU"};
        const QString timing =
            QString::fromUtf8(lines)
                .replace(u"%1"_qs, day)
                .replace(u"%2"_qs, start.addDays(2).toString(u"yyyyMMdd"_qs))
                .replace(u"%3"_qs, QString::fromUtf16(kWeekdays[start.date().dayOfWeek() - 1]))
                .replace(u"%4"_qs, start.addDays(7).toString(u"yyyyMMdd"_qs))
                .replace(u"%5"_qs, start.addDays(14).toString(u"yyyyMMdd"_qs));
        return (u"SUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"_qs.arg(
                    QString::fromUtf8(entry.title), utcText(start), utcText(start.addSecs(3600)))
                + timing)
            .toUtf8();
    }

    /// The index of the case among those of the run.
    int indexOf(const Case* entry) const
    {
        return int(std::find(m_cases.begin(), m_cases.end(), entry) - m_cases.begin());
    }

    void importIntoThePhone()
    {
        QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
        for (const Case* entry : m_cases) {
            if (entry->madeOnThePc.empty())
                calendar += "BEGIN:VEVENT\r\n" + phoneEvent(*entry, indexOf(entry), entry->first)
                            + "END:VEVENT\r\n";
        }
        m_link.m_phone.importData(u"vcs"_qs, calendar + "END:VCALENDAR\r\n");
    }

    /// The phone's user changes the entry to these alarm and repeat lines.
    void editOnThePhone(const Case& entry, const char* lines)
    {
        for (const QJsonValue value : m_link.m_phone.dump(u"calendar"_qs)) {
            if (value[u"subject"_qs].toString() != QString::fromUtf8(entry.title))
                continue;
            const QString path =
                support::writeFile(support::scratchPath(u"phone-edit.vcs"_qs),
                                   "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                       + phoneEvent(entry, indexOf(&entry), lines)
                                       + "END:VEVENT\r\nEND:VCALENDAR\r\n");
            m_link.m_phone.run(u"edit"_qs, {value[u"uid"_qs].toString(), path});
            return;
        }
        ADD_FAILURE() << "no entry " << entry.title << " on the phone";
    }

    /// The PC's user makes the edits, one after the other; a "new" entry starts at the case's
    /// start.
    void editOnThePc(const Case& entry, const std::vector<PcEdit>& edits)
    {
        QStringList arguments = {QString::fromUtf8(GetParam().editor), m_pc.calendarEntries(),
                                 QString::fromUtf8(entry.title)};
        for (const PcEdit& edit : edits) {
            const bool made = qstrcmp(edit.kind, "new") == 0 || qstrcmp(edit.kind, "todo") == 0;
            arguments << QString::fromUtf8(edit.kind)
                      << QString::number(made ? startOf(indexOf(&entry)).toSecsSinceEpoch()
                                              : edit.value);
        }
        const support::Finished edited = support::runPython(
            QString::fromUtf8(support::readFile(kScripts + u"/edit.py"_qs)), arguments);
        EXPECT_EQ(edited.exitCode, 0) << edited.errors.constData();
    }

    /// The anchors that let the next run carry only changes are lost on the PC's side.
    void loseTheAnchors()
    {
        bool held = false;
        ASSERT_TRUE(smlservertest::editSyncMLSettings(m_settings, [&](auto& syncml) {
            for (auto& store : syncml.editBlock().clientDataStore) {
                held = held || store.clientAnchor[0] != u'\0';
                std::fill(std::begin(store.clientAnchor), std::end(store.clientAnchor), u'\0');
            }
        }));
        ASSERT_TRUE(held) << "the first run left no anchor to lose";
    }

    void setConflicts()
    {
        ASSERT_TRUE(smlservertest::editSynchSettings(
            m_settings, [](auto& setup) { setup.SetAllDataConflictModes(GetParam().conflicts); }));
    }

    /// The PC store's entries as items.py reads its dump.
    QStringList pcLines() const
    {
        const QString file = support::scratchPath(u"pc.ics"_qs);
        const QString failure = m_pc.dump(file);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        const support::Finished read = support::runPython(
            QString::fromUtf8(support::readFile(kScripts + u"/items.py"_qs)), {file});
        EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
        QStringList lines = QString::fromUtf8(read.output).split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    QStringList phoneLines() const
    {
        QStringList lines;
        for (const QJsonValue value : m_link.m_phone.dump(u"calendar"_qs))
            lines << phoneLine(value.toObject());
        lines.sort();
        return lines;
    }

    /// The lines that items.py or the phone's dump give after the first run, or after the
    /// slow run.
    QStringList expectedLines(bool onThePhone, bool afterTheSlowRun = true) const
    {
        QStringList lines;
        for (const Case* entry : m_cases) {
            const Timing& wins = GetParam().conflicts == kThePcWins && entry->pcWins
                                     ? *entry->pcWins
                                     : entry->phoneWins;
            const Timing timing = onThePhone && entry->onThePhoneAs ? *entry->onThePhoneAs
                                  : afterTheSlowRun                 ? wins
                                                                    : firstTiming(*entry);
            lines << expectedLine(QString::fromUtf8(entry->title), startOf(indexOf(entry)), timing);
        }
        lines.sort();
        return lines;
    }

    /// edit.py makes a new entry with the store's own tool, which lies beside the suite's
    /// programs.
    static void putTheStoresToolsOnThePath()
    {
        const QByteArray folder =
            QFile::encodeName(QFileInfo(platform::findProgram(u"vmapi"_qs)).absolutePath());
        const QByteArray path = qgetenv("PATH");
        if (!path.split(':').contains(folder))
            qputenv("PATH", folder + ':' + path);
    }

    void SetUp() override
    {
        putTheStoresToolsOnThePath();
        m_cases = cases();
        if (!GetParam().phoneInUtc)
            m_link.m_phone.set({u"syncml"_qs, u"utc"_qs, u"off"_qs});
        importIntoThePhone();
        ASSERT_TRUE(m_link.connectPhone());
        m_pc.makeEmpty();
        for (const Case* entry : m_cases) {
            if (!entry->madeOnThePc.empty())
                editOnThePc(*entry, entry->madeOnThePc);
        }
        const roundtrip::RunReport first = roundtrip::synchroniseWith(m_link, m_pc, m_settings);
        ASSERT_TRUE(first.succeeded) << first.text.toStdString();
    }

    std::vector<const Case*> m_cases;
    PhoneLink m_link{u"KV-500"_qs};
    roundtrip::PcStore m_pc{GetParam().store, roundtrip::Content::Calendar, 1};
    QString m_settings;
};

TEST_P(SlowRun, CarriesTheAlarmsAndSeriesChangedOnEitherSideOrBoth)
{
    ASSERT_EQ(pcLines(), expectedLines(false, false)) << "the first run";
    ASSERT_EQ(phoneLines(), expectedLines(true, false)) << "the first run";

    for (const Case* entry : m_cases) {
        if (entry->onThePhone)
            editOnThePhone(*entry, *entry->onThePhone);
        if (entry->onThePc)
            editOnThePc(*entry, {*entry->onThePc});
    }
    setConflicts();
    loseTheAnchors();
    const roundtrip::RunReport slow = roundtrip::synchronise(m_link, m_settings);
    ASSERT_TRUE(slow.succeeded) << slow.text.toStdString();
    EXPECT_FALSE(slow.text.contains(u"differently"_qs))
        << "an entry that neither side changed is named as kept differently:\n"
        << slow.text.toStdString();
    EXPECT_EQ(pcLines(), expectedLines(false)) << slow.text.toStdString();
    EXPECT_EQ(phoneLines(), expectedLines(true));

    const QStringList pc = pcLines();
    const QJsonArray phone = m_link.m_phone.dump(u"calendar"_qs);
    const roundtrip::RunReport quiet = roundtrip::synchronise(m_link, m_settings);
    ASSERT_TRUE(quiet.succeeded) << quiet.text.toStdString();
    EXPECT_EQ(pcLines(), pc) << "a run with nothing changed changed the PC";
    EXPECT_EQ(m_link.m_phone.dump(u"calendar"_qs), phone)
        << "a run with nothing changed changed the phone";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SlowRun,
    testing::Values(
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePhoneWins},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePcWins},
        PcCalendar{Store::Outlook, "Outlook", "outlook", true, kThePhoneWins},
        PcCalendar{Store::Outlook, "Outlook", "outlook", true, kThePcWins},
        PcCalendar{Store::Notes, "Notes", "notes", true, kThePhoneWins},
        PcCalendar{Store::Notes, "Notes", "notes", true, kThePcWins},
        PcCalendar{Store::Organizer, "Organizer", "organizer", false, kThePhoneWins},
        PcCalendar{Store::Organizer, "Organizer", "organizer", false, kThePcWins},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePhoneWins, false},
        PcCalendar{Store::WindowsCalendar, "WindowsCalendar", "ics", true, kThePcWins, false}),
    [](const auto& info) {
        return std::string(info.param.name)
               + (info.param.conflicts == kThePhoneWins ? "ThePhoneWins" : "ThePcWins")
               + (info.param.phoneInUtc ? "" : "OnAPhoneInLocalTime");
    });

} // namespace
