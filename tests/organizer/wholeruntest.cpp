// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the Organizer engine on node 1, over an Organizer file.

#include "orgfixture.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

using namespace orgtest;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;
/// The window's unit of days.
constexpr std::int16_t kMonth = 30;
constexpr std::int16_t kRunTypes[] = {kAppointments, kEvents, kAnniversaries, kToDos, kContacts};

QByteArray bytesOfSetup(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

/// The records of each section as an independent reader finds them in the file and its journal.
std::map<QString, int> countsByPython(const QString& path)
{
    const Finished finished = runPython(
        u"import sys, json, os\n"
        "doc = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "sections = {s['name']: {tuple(r['id']): r for r in s['records']} for s in "
        "doc['sections']}\n"
        "journal = sys.argv[1] + '.journal'\n"
        "if os.path.exists(journal):\n"
        "    lines = open(journal, encoding='utf-8').read().split('\\n')\n"
        "    for index, line in enumerate(lines):\n"
        "        if not line.strip():\n"
        "            continue\n"
        "        try:\n"
        "            change = json.loads(line)\n"
        "        except ValueError:\n"
        "            assert index == len(lines) - 1, 'a damaged line inside the journal'\n"
        "            break\n"
        "        if 'put' in change:\n"
        "            sections[change['put']][tuple(change['record']['id'])] = change['record']\n"
        "        else:\n"
        "            sections[change['remove']].pop(tuple(change['id']), None)\n"
        "for name, records in sections.items():\n"
        "    print('%s=%d' % (name, len(records)))\n"_qs,
        {path});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    std::map<QString, int> counts;
    for (const QString& line : QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts))
        counts[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
    return counts;
}

/// A vCalendar file of an evening event every week from `first`, without end.
QString weeklyEventFile(const QString& summary, QDate first)
{
    const QString day = first.toString(u"yyyyMMdd"_qs);
    const QString weekday =
        QStringList{u"MO"_qs, u"TU"_qs, u"WE"_qs, u"TH"_qs, u"FR"_qs, u"SA"_qs, u"SU"_qs}.at(
            first.dayOfWeek() - 1);
    const QString text = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:"_qs + summary
                         + u"\r\nDTSTART:"_qs + day + u"T190000\r\nDTEND:"_qs + day
                         + u"T210000\r\nRRULE:W1 "_qs + weekday + u" #0\r\n"_qs
                         + u"END:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
    return support::writeFile(scratchPath(summary + u".vcs"_qs), text.toUtf8());
}

class OrganizerWholeRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        device.seed(kContactCount, 0, kEventCount);
        device.select();
        file = createFile(u"pc.or6"_qs);
        profile = scratchPath(u"profile.qsf"_qs);
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        for (const std::int16_t type : kRunTypes) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, u"DRAVEK"_qs);
            setup.SetApplicationKey(1, type, u"ORG50"_qs);
        }
        // Repeating events reach the Organizer as their occurrences in a month back and half a
        // year ahead, as its settings page proposes.
        if (!openWindow) {
            for (const std::int16_t type : {kAppointments, kEvents, kAnniversaries, kToDos}) {
                setup.SetStartTime(type, 1, kMonth);
                setup.SetEndTime(type, 6, kMonth);
            }
        }
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phone;
        const QByteArray own[] = {bytesOfSetup(phone), engineSettings(file)};
        for (int node = 0; node < 2; ++node) {
            IStream* stream =
                ComponentPtr<IComponent>(synch->ReadSetup(std::int16_t(node))).as<IStream>().get();
            ASSERT_TRUE(stream);
            stream->seek(0, SeekOrigin::Start);
            stream->write(own[node].constData(), std::uint32_t(own[node].size()));
        }
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    std::int32_t synchronise()
    {
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
        EXPECT_TRUE(synch);
        sink = ComponentPtr<RecordingSink>(new RecordingSink);
        EXPECT_EQ(synch->Init2(profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        synch->Term2();
        return result;
    }

    int organizerRecords(const QString& section) const
    {
        return int(recordsOf(dumpFile(file), section).size());
    }

    /// The titles of the calendar sections' records, without their descriptions.
    QSet<QString> organizerTitles() const
    {
        const QJsonObject dump = dumpFile(file);
        QSet<QString> titles;
        for (const QString& section :
             {u"Calendar"_qs, u"Planner"_qs, u"Anniversary"_qs, u"To Do"_qs}) {
            for (const QJsonObject& record : recordsOf(dump, section)) {
                const QString text = record[u"fields"_qs][u"8"_qs][u"text"_qs].toString();
                const qsizetype bracket = text.lastIndexOf(u" ["_qs);
                titles << (bracket > 0 ? text.left(bracket) : text);
            }
        }
        return titles;
    }

    QByteArray phoneDump() const
    {
        return device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    }

    /// Whether the calendar keeps a new profile's window, which has no end.
    bool openWindow = false;
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    QString file;
    QString profile;
    ComponentPtr<RecordingSink> sink;
};

class OrganizerOpenWindowRun : public OrganizerWholeRun
{
protected:
    OrganizerOpenWindowRun() { openWindow = true; }

    int recordsTitled(const QString& title) const
    {
        int count = 0;
        for (const QString& section : {u"Calendar"_qs, u"Planner"_qs}) {
            for (const QJsonObject& record : recordsOf(dumpFile(file), section)) {
                const QString text = record[u"fields"_qs][u"8"_qs][u"text"_qs].toString();
                count += text == title || text.startsWith(title + u" ["_qs);
            }
        }
        return count;
    }
};

} // namespace

TEST_F(OrganizerOpenWindowRun, AWeeklyEventWithoutEndComesAsItsOccurrencesUpToAMonthAhead)
{
    // A choir evening every week since ten weeks ago, with no end.
    const QDate first = QDate::currentDate().addDays(-70);
    device.run(u"import"_qs, {weeklyEventFile(u"Choir"_qs, first)});

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_LT(timer.elapsed(), 120000);
    // Every week from the first evening up to a month ahead, today's month day kept.
    const QDate horizon = QDate::currentDate().addMonths(1).addDays(1);
    int weeks = 0;
    for (QDate evening = first; evening < horizon; evening = evening.addDays(7))
        ++weeks;
    EXPECT_EQ(recordsTitled(u"Choir"_qs), weeks);
    EXPECT_EQ(organizerRecords(u"Address"_qs), kContactCount);

    const QByteArray fileBefore = readFile(file);
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(readFile(file), fileBefore);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(OrganizerWholeRun, ThePhonesRecordsReachTheOrganizerFileAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(organizerRecords(u"Address"_qs), kContactCount);
    // The entries of the window arrive, repeating ones as their occurrences, under the phone's
    // subjects.
    QSet<QString> phoneSubjects;
    for (const QJsonValue entry : device.dump(u"calendar"_qs))
        phoneSubjects << entry[u"subject"_qs].toString();
    const QSet<QString> titles = organizerTitles();
    EXPECT_TRUE(phoneSubjects.contains(titles));
    EXPECT_GT(titles.size(), phoneSubjects.size() / 4);
    const std::map<QString, int> counts = countsByPython(file);
    EXPECT_EQ(counts.at(u"Address"_qs), kContactCount);

    const QByteArray fileBefore = readFile(file);
    const QByteArray phoneBefore = phoneDump();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(readFile(file), fileBefore);
    EXPECT_EQ(phoneDump(), phoneBefore);
}

TEST_F(OrganizerWholeRun, AFileThatCannotBeOpenedEndsTheRunAndThePhoneKeepsEveryEntry)
{
    const QByteArray phoneBefore = phoneDump();
    support::writeFile(file, "{\"format\": \"Organizer file\", \"sections\": [");
    EXPECT_NE(synchronise(), 0);
    EXPECT_EQ(phoneDump(), phoneBefore);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OrganizerWholeRun, ARunKilledWhileWritingLeavesAReadableFileAndTheNextRunEndsIt)
{
    QProcess killed;
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({profile});
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    const QString journal = file + u".journal"_qs;
    const auto journalLines = [&] {
        QFile lines(journal);
        return lines.open(QIODevice::ReadOnly) ? lines.readAll().count('\n') : 0;
    };
    while (journalLines() < kContactCount / 3 && waited.elapsed() < 300000
           && killed.state() == QProcess::Running)
        QThread::msleep(2);
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished();

    const std::map<QString, int> counts = countsByPython(file);
    const int written = counts.at(u"Address"_qs) + counts.at(u"Calendar"_qs)
                        + counts.at(u"Planner"_qs) + counts.at(u"Anniversary"_qs)
                        + counts.at(u"To Do"_qs);
    EXPECT_GT(written, 0);
    EXPECT_EQ(organizerRecords(u"Address"_qs), counts.at(u"Address"_qs));

    ASSERT_EQ(synchronise(), 0) << sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(organizerRecords(u"Address"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}
