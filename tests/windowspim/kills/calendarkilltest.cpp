// Synchronisations between a virtual phone and a Windows Calendar file, each in a process of its
// own, killed at their moments and at random: a KV-500 through the sync control server's SyncML
// session, a KV-40 through the phone engine. In the twenty kills, before each killed run both
// sides' users add, change and delete entries, series among them, and give series exceptions;
// the PC's user moves occurrences as well. The same run without a kill, from the same state, is
// what the killed run and those after it must reach: after the first of them that ends well both
// sides hold what they hold after the run that was not killed. The moments and the entries edited
// come from a seed that is printed; SYNC_KILL_SEED repeats a run's choices. SYNC_KILL_AT_CHANGE
// kills a KV-500's runs exactly, as a change is logged: at the one it numbers, or at one drawn.
// A round that fails prints each of its runs since the world was put back: how it ended, the
// files that a killed one left beside the calendar and the profile, and each change logged.

#include "smlserver/support/profile.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "phone/api/calendar.h"
#include "phone/api/conversions.h"

#include "platform/componentfactory.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int kKills = 20;
/// A run that ends before its moment is no kill: the rounds go on until there were enough.
constexpr int kMostRounds = 40;
/// Each side begins with this many entries of its own; every fifth is a weekly series.
constexpr int kEachSide = 120;
constexpr int kSeriesEvery = 5;
constexpr int kEarliestKillMilliseconds = 20;
/// A round's run logs some twenty-two changes: most kills at a change drawn come before its end,
/// and the last changes are among those drawn.
constexpr int kMostChangesToKillAt = 24;
constexpr int kRunMilliseconds = 300'000;
/// After a kill, at most this many runs may go before one ends well.
constexpr int kMostRunsToEndWell = 3;

const QString kModelKv500 = u"KV-500"_qs;
const QString kModelKv40 = u"KV-40"_qs;

/// Each VEVENT of a calendar file as python3-icalendar reads it, one line each: summary, start,
/// end, location, the starts of a series' occurrences as python3-dateutil gives them without the
/// excluded ones, and, for a moved occurrence, the one it replaces; times in UTC. A rule is known
/// by the occurrences that it gives, whichever of its forms a side writes. A JSON array, sorted.
const QString kReadCalendar = uR"(
import datetime, json, sys, icalendar
from dateutil import rrule
def utc(when):
    if isinstance(when, datetime.datetime) and when.tzinfo is not None:
        return when.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return when
def moment(value):
    if value is None:
        return ''
    when = utc(value.dt if hasattr(value, 'dt') else value)
    if isinstance(when, datetime.datetime):
        return when.strftime('%Y-%m-%dT%H:%M:%SZ')
    return when.strftime('%Y-%m-%d')
def occurrences(event):
    rule = event.get('RRULE')
    if not rule:
        return ''
    start = event.get('DTSTART').dt
    if not isinstance(start, datetime.datetime):
        start = datetime.datetime.combine(start, datetime.time(), datetime.timezone.utc)
    elif start.tzinfo is None:
        start = start.replace(tzinfo=datetime.timezone.utc)
    excluded = event.get('EXDATE') or []
    if not isinstance(excluded, list):
        excluded = [excluded]
    left_out = {moment(date) for group in excluded for date in group.dts}
    starts = []
    for when in rrule.rrulestr(rule.to_ical().decode(), dtstart=start):
        if len(starts) > 500:
            break
        if moment(when) not in left_out:
            starts.append(moment(when))
    return ','.join(starts)
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
lines = []
for event in calendar.walk('VEVENT'):
    lines.append('|'.join([str(event.get('SUMMARY', '')), moment(event.get('DTSTART')),
                           moment(event.get('DTEND')), str(event.get('LOCATION', '')),
                           occurrences(event), moment(event.get('RECURRENCE-ID'))]))
print(json.dumps(sorted(lines)))
)"_qs;

QDateTime startOf(int n)
{
    return QDateTime(QDate::currentDate().addDays(1 + n % 200), QTime(8 + n % 9, 0), Qt::UTC);
}

QString icsTime(const QDateTime& time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

/// What both sides hold, each entry as a line of its reader.
struct Sides
{
    QStringList phone;
    QStringList pc;
};

/// The lines that `actual` lacks and those that it holds beyond `expected`.
std::string difference(const QStringList& actual, const QStringList& expected)
{
    std::map<QString, int> counts;
    for (const QString& line : actual)
        ++counts[line];
    for (const QString& line : expected)
        --counts[line];
    QStringList lines;
    for (const auto& [line, count] : counts) {
        if (count != 0)
            lines << (count > 0 ? u"+"_qs : u"-"_qs) + line;
    }
    return lines.join(u"\n"_qs).toStdString();
}

class CalendarKill : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        if (GetParam() == kModelKv500) {
            m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
            m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        }
        m_phone.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        m_phone.select();
        m_world = support::scratchPath(u"world"_qs);
        m_profile = m_world + u"/profile/profile.qsf"_qs;
        m_calendar = m_world + u"/calendar/Kalenteri.ics"_qs;
        QDir().mkpath(m_world + u"/profile"_qs);
        QDir().mkpath(m_world + u"/calendar"_qs);
        support::writeFile(m_calendar, calendarHeader() + "END:VCALENDAR\r\n");
        writeProfile();
    }

    bool syncml() const { return GetParam() == kModelKv500; }

    static QByteArray calendarHeader()
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
               "PRODID:-//Microsoft Corporation//Windows Calendar 1.0//EN\r\n"
               "CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
    }

    /// Appointments, all-day events and anniversaries between the phone and the calendar file.
    void writeProfile() const
    {
        auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        syncmodel::CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        for (const int type :
             {syncmodel::kAppointments, syncmodel::kEvents, syncmodel::kAnniversaries}) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, syncml() ? u"SYNCML"_qs : u"DRAVEK"_qs);
            setup.SetApplicationKey(1, type, u"VISTAPIM"_qs);
            setup.SetPrefChar(0, type, 65001);
        }
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        syncmodel::CVistaPIMSetup pim;
        pim.SetCalendarName(m_calendar);
        writeOwnSettings(*synch.get(), 1, support::setupBytes(pim));
        if (!syncml()) {
            syncmodel::CKavrelSetup phoneLimits;
            phoneLimits.ModifyDataOptions(0, 0);
            writeOwnSettings(*synch.get(), 0, support::setupBytes(phoneLimits));
        }
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
        if (!syncml())
            return;
        ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& ml) {
            ml.SetServerLocURI(u"Harvane"_qs);
            ml.GetServerStores()->SetServerDataStore(syncmodel::kCalendarStore, u"Calendar"_qs,
                                                     0x1);
            auto& store = ml.editBlock().clientDataStore[syncmodel::kCalendarStore];
            const QString database = u"./Calendar"_qs;
            std::fill(std::begin(store.clientDatabase), std::end(store.clientDatabase), u'\0');
            std::copy(database.utf16(), database.utf16() + database.size(), store.clientDatabase);
            store.dataType = 0x1;
        }));
    }

    static void writeOwnSettings(ISynchU& synch, int node, const QByteArray& bytes)
    {
        platform::IStream* stream =
            platform::ComponentPtr<platform::IComponent>(synch.ReadSetup(std::int16_t(node)))
                .as<platform::IStream>()
                .get();
        ASSERT_TRUE(stream);
        stream->seek(0, platform::SeekOrigin::Start);
        stream->write(bytes.constData(), std::uint32_t(bytes.size()));
    }

    // The runs.

    QProcess* startRun(
        const QStringList& options = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        auto* run = new QProcess;
        // What each run changed goes into its output, which a failed round shows.
        QProcessEnvironment withChanges = environment;
        withChanges.insert(u"SML_TASK_CHANGES"_qs, u"1"_qs);
        run->setProcessEnvironment(withChanges);
        const QString program = syncml() ? u"/sml_task_run"_qs : u"/synch_run"_qs;
        run->setProgram(QCoreApplication::applicationDirPath() + program);
        run->setArguments(
            (syncml() ? QStringList{m_profile, m_phone.serial()} : QStringList{m_profile})
            + options);
        run->setProcessChannelMode(QProcess::MergedChannels);
        run->start();
        EXPECT_TRUE(run->waitForStarted());
        return run;
    }

    /// A run to its end: whether it ended well, and in `took` how long it took.
    bool runToItsEnd(qint64* took = nullptr) const
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> run(startRun());
        EXPECT_TRUE(run->waitForFinished(kRunMilliseconds));
        if (took)
            *took = clock.elapsed();
        m_lastOutput = run->readAll();
        const bool endedWell = run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0;
        m_runsOfTheRound << u"A run %1 after %2 ms:\n%3"_qs.arg(
            endedWell ? u"ended well"_qs : u"failed"_qs, QString::number(clock.elapsed()),
            QString::fromUtf8(m_lastOutput));
        return endedWell;
    }

    /// A run killed at the moment that `option` names to its runner: as it turns to closing the
    /// applications, once it has written every change, or as a side has taken a change.
    void runKilledAt(const QString& option) const
    {
        std::unique_ptr<QProcess> run(startRun({option}));
        EXPECT_TRUE(run->waitForFinished(kRunMilliseconds));
        EXPECT_EQ(run->exitStatus(), QProcess::CrashExit)
            << "not killed: " << run->readAll().constData();
    }

    /// A KV-500's run killed as the `nth` change that a side took is logged, before the run
    /// keeps that side's answer; false when it ended before.
    bool runKilledAtChange(int nth) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SML_TASK_KILL_AT_CHANGE"_qs, QString::number(nth));
        std::unique_ptr<QProcess> run(startRun({}, environment));
        EXPECT_TRUE(run->waitForFinished(kRunMilliseconds));
        const bool killed = run->exitStatus() == QProcess::CrashExit;
        if (killed)
            m_runsOfTheRound << u"A run killed at its change %1 left %2"_qs.arg(
                QString::number(nth), filesOfTheWorld().join(u", "_qs));
        return killed;
    }

    /// A run killed `moment` ms after it started; false when it had ended before.
    bool runKilledAfter(int moment) const
    {
        std::unique_ptr<QProcess> run(startRun());
        if (run->waitForFinished(moment))
            return false;
        ::kill(pid_t(run->processId()), SIGKILL);
        run->waitForFinished();
        m_runsOfTheRound << u"A run killed after %1 ms left %2"_qs.arg(
            QString::number(moment), filesOfTheWorld().join(u", "_qs));
        return true;
    }

    /// The files beside the calendar and the profile, journals and temporary files among them.
    QStringList filesOfTheWorld() const
    {
        QStringList files;
        for (const QString& folder : {m_world + u"/calendar"_qs, m_world + u"/profile"_qs})
            files << QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return files;
    }

    /// Each run since the world was put back, as it ended and what it printed.
    std::string runsOfTheRound() const { return m_runsOfTheRound.join(u"\n"_qs).toStdString(); }

    /// The runs after a kill until one ends well: false when none of the first few did.
    bool runsUntilOneEndsWell() const
    {
        for (int attempt = 0; attempt < kMostRunsToEndWell; ++attempt) {
            if (runToItsEnd())
                return true;
        }
        ADD_FAILURE() << "no run ended well: " << m_lastOutput.constData();
        return false;
    }

    // The sides as their readers see them.

    QStringList pcEntries() const
    {
        const support::Finished read = support::runPython(kReadCalendar, {m_calendar});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        QStringList lines;
        for (const QJsonValue line : QJsonDocument::fromJson(read.output).array())
            lines << line.toString();
        return lines;
    }

    QStringList phoneEntries() const
    {
        QStringList lines;
        for (const QJsonValue entry : m_phone.dump(u"calendar"_qs)) {
            QStringList exceptions;
            for (const QJsonValue exception : entry[u"exceptions"_qs].toArray())
                exceptions << exception.toString();
            exceptions.sort();
            const QJsonValue rule = entry[u"recurrence"_qs];
            lines << QStringList{entry[u"subject"_qs].toString(),
                                 entry[u"start"_qs].toString(),
                                 entry[u"end"_qs].toString(),
                                 entry[u"location"_qs].toString(),
                                 rule.isObject() ? QString::fromUtf8(
                                     QJsonDocument(rule.toObject()).toJson(QJsonDocument::Compact))
                                                 : QString(),
                                 exceptions.join(u',')}
                         .join(u'|');
        }
        lines.sort();
        return lines;
    }

    Sides bothSides() const { return {phoneEntries(), pcEntries()}; }

    /// The summaries of a side's lines.
    static QStringList summaries(const QStringList& lines)
    {
        QStringList names;
        for (const QString& line : lines)
            names << line.section(u'|', 0, 0);
        names.sort();
        return names;
    }

    // The users' edits.

    /// A vCalendar entry for the phone: with `series`, weekly for ten weeks with its second week
    /// left out.
    static QByteArray phoneEntry(const QString& summary, const QDateTime& start, bool series)
    {
        QString entry = u"BEGIN:VEVENT\r\nSUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"_qs.arg(
            summary, icsTime(start), icsTime(start.addSecs(3600)));
        if (series)
            entry += u"RRULE:W1 #10\r\nEXDATE:%1\r\n"_qs.arg(icsTime(start.addDays(7)));
        return (entry + u"END:VEVENT\r\n"_qs).toUtf8();
    }

    void addOnPhone(const QList<QByteArray>& entries) const
    {
        QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
        for (const QByteArray& entry : entries)
            calendar += entry;
        m_phone.importData(u"vcs"_qs, calendar + "END:VCALENDAR\r\n");
    }

    /// A VEVENT of the PC's calendar; with `series`, weekly for ten weeks with its third week
    /// left out.
    static QByteArray pcEntry(const QString& uid, const QString& summary, const QDateTime& start,
                              bool series)
    {
        QString entry = u"BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDTEND:%4\r\n"
                        "DTSTAMP:20270101T000000Z\r\n"_qs.arg(uid, summary, icsTime(start),
                                                              icsTime(start.addSecs(3600)));
        if (series)
            entry +=
                u"RRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE:%1\r\n"_qs.arg(icsTime(start.addDays(14)));
        return (entry + u"END:VEVENT\r\n"_qs).toUtf8();
    }

    /// The PC's calendar as its own program writes it: each component a block of lines.
    QStringList pcComponents() const
    {
        QString text = QString::fromUtf8(support::readFile(m_calendar));
        text.replace(u"\r\n "_qs, QString());
        QStringList components;
        QString current;
        int depth = 0;
        for (const QString& line : text.split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
            if (line == u"BEGIN:VCALENDAR" || line == u"END:VCALENDAR")
                continue;
            if (depth == 0 && !line.startsWith(u"BEGIN:"))
                continue;
            current += line + u"\r\n"_qs;
            depth += line.startsWith(u"BEGIN:") ? 1 : line.startsWith(u"END:") ? -1 : 0;
            if (depth == 0) {
                components << current;
                current.clear();
            }
        }
        return components;
    }

    void writePcComponents(const QStringList& components) const
    {
        support::writeFile(m_calendar, calendarHeader() + components.join(QString()).toUtf8()
                                           + "END:VCALENDAR\r\n");
    }

    void addOnPc(const QList<QByteArray>& entries) const
    {
        QStringList components = pcComponents();
        for (const QByteArray& entry : entries)
            components << QString::fromUtf8(entry);
        writePcComponents(components);
    }

    /// The PC's user changes the event of that summary that is no moved occurrence: `change`
    /// gets its lines.
    template<typename Change>
    void changeOnPc(const QString& summary, Change&& change) const
    {
        QStringList components = pcComponents();
        bool found = false;
        for (QString& component : components) {
            QStringList lines = component.split(u"\r\n"_qs, Qt::SkipEmptyParts);
            if (!lines.contains(u"SUMMARY:"_qs + summary)
                || std::ranges::any_of(
                    lines, [](const QString& line) { return line.startsWith(u"RECURRENCE-ID"); }))
                continue;
            change(lines);
            component = lines.isEmpty() ? QString() : lines.join(u"\r\n"_qs) + u"\r\n"_qs;
            found = true;
            break;
        }
        ASSERT_TRUE(found) << summary.toStdString();
        components.removeAll(QString());
        writePcComponents(components);
    }

    /// Sets a property's value, adding the property before the component's end.
    static void setLine(QStringList& lines, const QString& name, const QString& value)
    {
        for (QString& line : lines) {
            if (line.section(u':', 0, 0).section(u';', 0, 0) == name) {
                line = name + u':' + value;
                return;
            }
        }
        lines.insert(lines.size() - 1, name + u':' + value);
    }

    /// The phone's user changes the one entry of that subject as `change` says.
    template<typename Change>
    void changeOnPhone(const QString& subject, Change&& change) const
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            for (virtualphone::Item& item : store.all(virtualphone::Kind::CalendarEntry)) {
                auto& entry = std::get<virtualphone::CalendarEntry>(item.content);
                if (virtualphone::textOf(entry.fields, phone::field::kSubject) != subject)
                    continue;
                if (!change(entry))
                    return editor.remove(item.place.number, item.place.kind)
                               ? phone::SARV_OK
                               : phone::ESARV_UNKNOWN_ERROR;
                return editor.replace(item.place.number, item.content, item.place.folderId)
                           ? phone::SARV_OK
                           : phone::ESARV_UNKNOWN_ERROR;
            }
            return phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK) << subject.toStdString();
    }

    static void setField(virtualphone::CalendarEntry& entry, std::uint32_t subType,
                         const QString& value)
    {
        for (virtualphone::Field& field : entry.fields) {
            if (field.subType == subType) {
                field.value = value;
                return;
            }
        }
        entry.add(subType, value);
    }

    // Keeping the world.

    /// The profile with what lies beside it, the calendar and the phone, copied aside.
    void keepTheWorld() const
    {
        for (const auto& [from, to] : worldFolders())
            copyFolder(from, to + u".kept"_qs);
    }

    /// Puts back what `keepTheWorld` copied aside.
    void putTheWorldBack() const
    {
        for (const auto& [from, to] : worldFolders()) {
            QDir(from).removeRecursively();
            copyFolder(to + u".kept"_qs, from);
        }
    }

    std::vector<std::pair<QString, QString>> worldFolders() const
    {
        const QString phone = support::root() + u"/common/VirtualPhones/"_qs + m_phone.serial();
        return {{m_world + u"/profile"_qs, m_world + u"/profile"_qs},
                {m_world + u"/calendar"_qs, m_world + u"/calendar"_qs},
                {phone, m_world + u"/phone"_qs}};
    }

    static void copyFolder(const QString& from, const QString& to)
    {
        QDir(to).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(to));
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(to).filePath(name)))
                << name.toStdString();
        }
        for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            copyFolder(source.filePath(name), QDir(to).filePath(name));
    }

    support::VirtualPhone m_phone{{u"--model"_qs, GetParam()}};
    QString m_world;
    QString m_profile;
    QString m_calendar;
    mutable QByteArray m_lastOutput;
    mutable QStringList m_runsOfTheRound;
};

std::string modelName(const ::testing::TestParamInfo<QString>& info);

quint32 runSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SYNC_KILL_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

/// The twenty kills: both sides begin with entries of their own, series with exceptions and
/// moved occurrences among them, and before each round both users edit.
/// When a round's run is killed: `value` ms after it started, or with `atChange` as its
/// `value`th change is logged.
struct KillMoment
{
    int value = 0;
    bool atChange = false;
};

class TwentyCalendarKills : public CalendarKill
{
protected:
    KillMoment killMoment(QRandomGenerator& random, qint64 took) const;

    void fillBothSides()
    {
        QList<QByteArray> phone;
        QList<QByteArray> pc;
        for (int n = 0; n < kEachSide; ++n) {
            const bool series = n % kSeriesEvery == 0;
            phone << phoneEntry(u"Phone entry %1"_qs.arg(n), startOf(n), series);
            pc << pcEntry(u"pc-%1"_qs.arg(n), u"Pc entry %1"_qs.arg(n), startOf(n + 7), series);
            if (series && n % (2 * kSeriesEvery) == 0)
                pc << movedOccurrence(u"pc-%1"_qs.arg(n), u"Pc entry %1 moved"_qs.arg(n),
                                      startOf(n + 7).addDays(21));
        }
        addOnPhone(phone);
        addOnPc(pc);
    }

    /// The occurrence of `uid` at `occurrence`, two hours later.
    static QByteArray movedOccurrence(const QString& uid, const QString& summary,
                                      const QDateTime& occurrence)
    {
        const QDateTime moved = occurrence.addSecs(7200);
        return u"BEGIN:VEVENT\r\nUID:%1\r\nRECURRENCE-ID:%2\r\nSUMMARY:%3\r\nDTSTART:%4\r\n"
               "DTEND:%5\r\nDTSTAMP:20270101T000000Z\r\nEND:VEVENT\r\n"_qs
                   .arg(uid, icsTime(occurrence), summary, icsTime(moved),
                        icsTime(moved.addSecs(3600)))
                   .toUtf8();
    }

    /// What both sides hold at the round's start, by summary: whether it repeats, and its start.
    struct Held
    {
        bool series = false;
        QDateTime start;
    };

    std::map<QString, Held> heldOnBoth() const
    {
        std::map<QString, Held> held;
        const QStringList phone = summaries(phoneEntries());
        for (const QString& line : pcEntries()) {
            const QStringList fields = line.split(u'|');
            if (!fields.value(5).isEmpty() || !phone.contains(fields.value(0)))
                continue;
            held[fields.value(0)] = {!fields.value(4).isEmpty(),
                                     QDateTime::fromString(fields.value(1), Qt::ISODate)};
        }
        return held;
    }

    /// Each side's user adds entries and a series, changes places, times and names, deletes
    /// entries and leaves occurrences of series out; the PC's user moves an occurrence as well.
    /// No entry is edited on both sides.
    void editOnBothSides(int round, QRandomGenerator& random)
    {
        const std::map<QString, Held> held = heldOnBoth();
        std::vector<QString> single;
        std::vector<QString> series;
        for (const auto& [name, entry] : held)
            (entry.series ? series : single).push_back(name);
        std::set<QString> taken;
        const auto pick = [&](std::vector<QString>& from) {
            for (int tries = 0; tries < 100 && !from.empty(); ++tries) {
                const QString& name = from[random.bounded(int(from.size()))];
                if (taken.insert(name).second)
                    return name;
            }
            return QString();
        };
        const QString tag = QString::number(round);
        editOnPhone(tag, held, {pick(single), pick(single)}, pick(single),
                    {pick(single), pick(series)}, pick(series));
        renameOnPhone(pick(single), u"Renamed on the phone "_qs + tag);
        editOnPc(tag, held, {pick(single), pick(series)}, pick(single),
                 {pick(single), pick(single)}, pick(series), pick(series));
        changeOnPc(pick(single), [&](QStringList& lines) {
            setLine(lines, u"SUMMARY"_qs, u"Renamed on the PC "_qs + tag);
        });
    }

    void renameOnPhone(const QString& name, const QString& renamed)
    {
        changeOnPhone(name, [&](virtualphone::CalendarEntry& entry) {
            setField(entry, phone::field::kSubject, renamed);
            return true;
        });
    }

    void editOnPhone(const QString& tag, const std::map<QString, Held>& held,
                     const QStringList& placed, const QString& moved, const QStringList& deleted,
                     const QString& excepted)
    {
        addOnPhone(
            {phoneEntry(u"Phone new %1a"_qs.arg(tag), startOf(tag.toInt() * 3), false),
             phoneEntry(u"Phone new %1b"_qs.arg(tag), startOf(tag.toInt() * 3 + 1), false),
             phoneEntry(u"Phone series %1"_qs.arg(tag), startOf(tag.toInt() * 3 + 2), true)});
        for (const QString& name : placed) {
            changeOnPhone(name, [&](virtualphone::CalendarEntry& entry) {
                setField(entry, phone::field::kLocation, u"Phone place "_qs + tag);
                return true;
            });
        }
        changeOnPhone(moved, [](virtualphone::CalendarEntry& entry) {
            entry.start = phone::toDateRecord(phone::fromDateRecord(entry.start).addSecs(3600));
            entry.end = phone::toDateRecord(phone::fromDateRecord(entry.end).addSecs(3600));
            return true;
        });
        for (const QString& name : deleted)
            changeOnPhone(name, [](virtualphone::CalendarEntry&) { return false; });
        changeOnPhone(excepted, [&](virtualphone::CalendarEntry& entry) {
            entry.exceptions.push_back(phone::toDateRecord(held.at(excepted).start.addDays(28)));
            return true;
        });
    }

    void editOnPc(const QString& tag, const std::map<QString, Held>& held,
                  const QStringList& placed, const QString& moved, const QStringList& deleted,
                  const QString& excepted, const QString& occurrenceMoved)
    {
        const int n = tag.toInt() * 3 + 100;
        addOnPc(
            {pcEntry(u"pc-new-%1a"_qs.arg(tag), u"Pc new %1a"_qs.arg(tag), startOf(n), false),
             pcEntry(u"pc-new-%1b"_qs.arg(tag), u"Pc new %1b"_qs.arg(tag), startOf(n + 1), false),
             pcEntry(u"pc-series-%1"_qs.arg(tag), u"Pc series %1"_qs.arg(tag), startOf(n + 2),
                     true)});
        for (const QString& name : placed) {
            changeOnPc(name, [&](QStringList& lines) {
                setLine(lines, u"LOCATION"_qs, u"Pc place "_qs + tag);
            });
        }
        changeOnPc(moved, [&](QStringList& lines) {
            const QDateTime start = held.at(moved).start.addSecs(3600);
            setLine(lines, u"DTSTART"_qs, icsTime(start));
            setLine(lines, u"DTEND"_qs, icsTime(start.addSecs(3600)));
        });
        for (const QString& name : deleted)
            changeOnPc(name, [](QStringList& lines) { lines.clear(); });
        changeOnPc(excepted, [&](QStringList& lines) {
            lines.insert(lines.size() - 1,
                         u"EXDATE:"_qs + icsTime(held.at(excepted).start.addDays(35)));
        });
        QString uid;
        changeOnPc(occurrenceMoved, [&](QStringList& lines) {
            for (const QString& line : lines) {
                if (line.startsWith(u"UID:"))
                    uid = line.mid(4);
            }
        });
        addOnPc({movedOccurrence(uid, occurrenceMoved + u" moved "_qs + tag,
                                 held.at(occurrenceMoved).start.addDays(42))});
    }
};

/// A moment drawn from `random` within a run of `took` ms. With SYNC_KILL_AT_CHANGE set, a
/// KV-500's runs are killed at a change: at that one, or with "random" at one drawn. The same
/// number is drawn either way, so that a seed edits the same entries in every mode.
KillMoment TwentyCalendarKills::killMoment(QRandomGenerator& random, qint64 took) const
{
    const QString atChange = qEnvironmentVariable("SYNC_KILL_AT_CHANGE");
    if (!syncml() || atChange.isEmpty())
        return {int(random.bounded(kEarliestKillMilliseconds, int(took) + 1))};
    const int drawn = int(random.bounded(1, kMostChangesToKillAt + 1));
    return {atChange == u"random" ? drawn : atChange.toInt(), true};
}

TEST_P(TwentyCalendarKills, EachKilledRunAndThoseAfterItLeaveBothSidesAsAnUnkilledRunDoes)
{
    const quint32 seed = runSeed();
    std::printf("seed %u (SYNC_KILL_SEED=%u repeats these moments)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    fillBothSides();
    ASSERT_TRUE(runToItsEnd());
    int kills = 0;
    for (int round = 1; round <= kMostRounds && kills < kKills && !HasFailure(); ++round) {
        editOnBothSides(round, random);
        if (HasFailure())
            break;
        keepTheWorld();
        qint64 took = 0;
        ASSERT_TRUE(runToItsEnd(&took)) << m_lastOutput.constData();
        const Sides unkilled = bothSides();
        putTheWorldBack();
        m_runsOfTheRound.clear();
        const KillMoment moment = killMoment(random, took);
        const bool killed =
            moment.atChange ? runKilledAtChange(moment.value) : runKilledAfter(moment.value);
        kills += killed ? 1 : 0;
        if (killed)
            runsUntilOneEndsWell();
        std::printf("round %d: %s %d %s of a run of %lld ms\n", round,
                    killed ? "killed after" : "ended by itself before", moment.value,
                    moment.atChange ? "changes" : "ms", took);
        std::fflush(stdout);
        const Sides after = bothSides();
        EXPECT_EQ(difference(after.phone, unkilled.phone), "") << "the phone, round " << round;
        EXPECT_EQ(difference(after.pc, unkilled.pc), "") << "the PC, round " << round;
        if (HasFailure())
            std::printf("The runs of round %d:\n%s\n", round, runsOfTheRound().c_str());
    }
    EXPECT_EQ(kills, kKills);
}

INSTANTIATE_TEST_SUITE_P(Phones, TwentyCalendarKills, ::testing::Values(kModelKv500, kModelKv40),
                         modelName);

std::string modelName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param == kModelKv500 ? "KV500" : "KV40";
}

TEST_P(CalendarKill, APhonesNewEntryAndThePcsEditSurviveARunKilledBeforeItClosedTheCalendar)
{
    addOnPhone({phoneEntry(u"Phone meeting"_qs, startOf(1), false)});
    addOnPc({pcEntry(u"pc-1"_qs, u"Pc meeting"_qs, startOf(2), false)});
    ASSERT_TRUE(runToItsEnd());
    addOnPhone({phoneEntry(u"New phone meeting"_qs, startOf(3), false)});
    changeOnPc(u"Pc meeting"_qs,
               [](QStringList& lines) { setLine(lines, u"LOCATION"_qs, u"Room 4"_qs); });
    runKilledAt(u"--killed-closing"_qs);
    ASSERT_TRUE(runsUntilOneEndsWell());
    const Sides sides = bothSides();
    const QStringList names{u"New phone meeting"_qs, u"Pc meeting"_qs, u"Phone meeting"_qs};
    EXPECT_EQ(summaries(sides.phone), names);
    EXPECT_EQ(summaries(sides.pc), names);
    EXPECT_TRUE(sides.phone.filter(u"|Room 4|"_qs).size() == 1)
        << sides.phone.join(u'\n').toStdString();
    EXPECT_TRUE(sides.pc.filter(u"|Room 4|"_qs).size() == 1) << sides.pc.join(u'\n').toStdString();
}

TEST_P(CalendarKill, AJournalOfTheCalendarDamagedBeforeItsEndFailsTheRunAndChangesNeitherSide)
{
    addOnPhone({phoneEntry(u"Phone meeting"_qs, startOf(1), false)});
    addOnPc({pcEntry(u"pc-1"_qs, u"Pc meeting"_qs, startOf(2), false)});
    ASSERT_TRUE(runToItsEnd());
    addOnPhone({phoneEntry(u"New phone meeting"_qs, startOf(3), false)});
    // A whole header, then a record whose digest does not fit, and more after it.
    QByteArray damaged("KVCJ\0\0\0\x01\0\0\0\x04", 12);
    damaged += QByteArray(16, '\0') + "abcd" + "more bytes";
    support::writeFile(m_calendar + u".journal"_qs, damaged);
    const QByteArray calendar = support::readFile(m_calendar);
    const QStringList phone = phoneEntries();
    EXPECT_FALSE(runToItsEnd());
    EXPECT_EQ(support::readFile(m_calendar), calendar);
    EXPECT_EQ(phoneEntries().join(u'\n').toStdString(), phone.join(u'\n').toStdString());
    EXPECT_EQ(support::readFile(m_calendar + u".journal"_qs), damaged);
    // Without it, the next run carries what waited.
    ASSERT_TRUE(QFile::remove(m_calendar + u".journal"_qs));
    ASSERT_TRUE(runToItsEnd()) << m_lastOutput.constData();
    const QStringList names{u"New phone meeting"_qs, u"Pc meeting"_qs, u"Phone meeting"_qs};
    EXPECT_EQ(summaries(phoneEntries()), names);
    EXPECT_EQ(summaries(pcEntries()), names);
}

INSTANTIATE_TEST_SUITE_P(Phones, CalendarKill, ::testing::Values(kModelKv500, kModelKv40),
                         modelName);

/// A phone without SyncML, whose engine answers each write as it makes it.
using CalendarKillOfAPhoneEngine = CalendarKill;

TEST_P(CalendarKillOfAPhoneEngine, APcMoveThatThePhoneTookJustBeforeAKillKeepsItsEndOnThePc)
{
    addOnPhone({phoneEntry(u"Phone meeting"_qs, startOf(1), false)});
    addOnPc({pcEntry(u"pc-1"_qs, u"Pc meeting"_qs, startOf(2), false)});
    ASSERT_TRUE(runToItsEnd());
    // The phone keeps a meeting of half an hour, whatever its end.
    const QDateTime start = startOf(2).addSecs(3600);
    changeOnPc(u"Pc meeting"_qs, [&](QStringList& lines) {
        setLine(lines, u"DTSTART"_qs, icsTime(start));
        setLine(lines, u"DTEND"_qs, icsTime(start.addSecs(3600)));
    });
    runKilledAt(u"--killed-after-a-change"_qs);
    ASSERT_TRUE(runsUntilOneEndsWell());
    const QString iso = u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs;
    const QString moved =
        u"Pc meeting|%1|%2|"_qs.arg(start.toString(iso), start.addSecs(3600).toString(iso));
    const QStringList pc = pcEntries();
    EXPECT_EQ(pc.filter(moved).size(), 1) << pc.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Phones, CalendarKillOfAPhoneEngine, ::testing::Values(kModelKv40),
                         modelName);

} // namespace
