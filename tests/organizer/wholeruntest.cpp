// Whole runs of the synchronizer between the phone engine on node 0, over a virtual phone, and
// the Organizer engine on node 1, over an Organizer file.

#include "orgfixture.h"

#include "support/files.h"
#include "support/phone/wholerun/wholerun.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace orgtest;
using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

constexpr int kContactCount = 300;
constexpr int kEventCount = 300;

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

/// A vCalendar file of an evening event every week from `first`, `count` times or, with 0,
/// without end.
QString weeklyEventFile(const QString& summary, QDate first, int count = 0)
{
    const QString day = first.toString(u"yyyyMMdd"_qs);
    const QString weekday =
        QStringList{u"MO"_qs, u"TU"_qs, u"WE"_qs, u"TH"_qs, u"FR"_qs, u"SA"_qs, u"SU"_qs}.at(
            first.dayOfWeek() - 1);
    const QString text = u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:"_qs + summary
                         + u"\r\nDTSTART:"_qs + day + u"T190000\r\nDTEND:"_qs + day
                         + u"T210000\r\nRRULE:W1 "_qs + weekday + u" #"_qs + QString::number(count)
                         + u"\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"_qs;
    return support::writeFile(scratchPath(summary + u".vcs"_qs), text.toUtf8());
}

class OrganizerWholeRun : public ::testing::Test, protected PhoneWholeRun
{
protected:
    void SetUp() override
    {
        seedPhone(seededContacts, kEventCount);
        file = createFile(u"pc.or6"_qs);
        // Repeating events reach the Organizer as their occurrences in a month back and half a
        // year ahead, as its settings page proposes; a new profile's window has no end.
        writeProfile(u"ORG50"_qs, {kAppointments, kEvents, kAnniversaries, kToDos, kContacts},
                     engineSettings(file), [this](CSynchSetup& setup) {
                         if (!openWindow)
                             setCalendarWindow(setup);
                         // The phone's bookmarks, which the Organizer has no place for, stay
                         // enabled without an engine of their own, as the wizard leaves them.
                         if (phoneBookmarks)
                             setup.SetDataTypeEnabled(kBookmarks, 1);
                     });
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

    /// Whether the calendar keeps a new profile's window, which has no end.
    bool openWindow = false;
    int seededContacts = kContactCount;
    bool phoneBookmarks = false;
    QString file;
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

class OrganizerRunWithBookmarks : public OrganizerWholeRun
{
protected:
    OrganizerRunWithBookmarks() { phoneBookmarks = true; }
};

/// A phone that holds one to-do beside its events.
class OrganizerToDoRun : public OrganizerWholeRun
{
protected:
    OrganizerToDoRun() { seededContacts = 0; }

    /// The phone's user does the errand with no date, or opens it again.
    QByteArray errand(bool done) const
    {
        return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:Mend the gate\r\n"
               "STATUS:"
               + QByteArray(done ? "COMPLETED" : "NEEDS ACTION")
               + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }

    /// The task's fields in the file.
    QJsonObject task() const
    {
        const QList<QJsonObject> tasks = recordsOf(dumpFile(file), u"To Do"_qs);
        EXPECT_EQ(tasks.size(), 1);
        return tasks.value(0).value(u"fields"_qs).toObject();
    }

    /// The phone's one to-do, as vphone dumps it.
    QJsonObject phoneToDo() const
    {
        for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
            if (entry[u"subject"_qs].toString() == u"Mend the gate")
                return entry.toObject();
        }
        ADD_FAILURE() << "the phone lost its to-do";
        return {};
    }
};

} // namespace

TEST_F(OrganizerRunWithBookmarks,
       PhoneBookmarksWithoutAnEngineOfTheirOwnDoNotOpenTheFileASecondTime)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(organizerRecords(u"Address"_qs), kContactCount);
}

TEST_F(OrganizerOpenWindowRun, AWeeklyEventWithoutEndComesAsItsOccurrencesUpToAMonthAhead)
{
    // A choir evening every week since ten weeks ago, with no end.
    const QDate first = QDate::currentDate().addDays(-70);
    device.run(u"import"_qs, {weeklyEventFile(u"Choir"_qs, first)});

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(synchronise(), 0) << reports();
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

TEST_F(OrganizerOpenWindowRun, AWeeklyEventThatEndsComesAsExactlyItsOccurrences)
{
    // The basic phone's calendar server names no repeat that ends.
    device.run(u"import"_qs, {weeklyEventFile(u"Course"_qs, QDate::currentDate().addDays(1), 3)});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(recordsTitled(u"Course"_qs), 3);
}

TEST_F(OrganizerWholeRun, ThePhonesRecordsReachTheOrganizerFileAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0) << reports();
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
    const QString journal = file + u".journal"_qs;
    const auto journalLines = [&] {
        QFile lines(journal);
        return lines.open(QIODevice::ReadOnly) ? lines.readAll().count('\n') : 0;
    };
    ASSERT_TRUE(killRunWhen([&] { return journalLines() >= kContactCount / 3; }));

    const std::map<QString, int> counts = countsByPython(file);
    const int written = counts.at(u"Address"_qs) + counts.at(u"Calendar"_qs)
                        + counts.at(u"Planner"_qs) + counts.at(u"Anniversary"_qs)
                        + counts.at(u"To Do"_qs);
    EXPECT_GT(written, 0);
    EXPECT_EQ(organizerRecords(u"Address"_qs), counts.at(u"Address"_qs));

    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(organizerRecords(u"Address"_qs), kContactCount);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContactCount);
}

TEST_F(OrganizerWholeRun, AFileThatCannotBeOpenedIsNamedWithWhyAndTheNextRunCarriesAll)
{
    ASSERT_EQ(synchronise(), 0) << reports();
    const QString aside = file + u".aside"_qs;
    const struct
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        QString told;
        /// The text of what the user can do, if any.
        int advice = 0;
    } cases[] = {
        {"another program holds the file",
         [&] {
             run(u"vorganizer"_qs, {u"lock"_qs, file});
         },
         [&] {
             run(u"vorganizer"_qs, {u"clear"_qs, file});
         },
         u"\"%1\" cannot be opened: the Organizer file is in use."_qs, 8039},
        {"the file is gone", [&] { QFile::rename(file, aside); },
         [&] { QFile::rename(aside, file); },
         u"\"%1\" cannot be opened: the Organizer file cannot be found."_qs, 8049},
        {"a folder in its place",
         [&] {
             QFile::rename(file, aside);
             QDir().mkpath(file);
         },
         [&] {
             QDir().rmdir(file);
             QFile::rename(aside, file);
         },
         u"\"%1\" cannot be opened: the Organizer file cannot be found."_qs, 8049},
        {"the file is damaged",
         [&] {
             run(u"vorganizer"_qs, {u"damage"_qs, file});
         },
         [&] {
             run(u"vorganizer"_qs, {u"clear"_qs, file});
         },
         u"\"%1\" cannot be opened: the Organizer file is damaged."_qs},
    };
    int added = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const int before = organizerRecords(u"Address"_qs);
        device.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora"
                                         + QByteArray::number(++added) + "\r\nEND:VCARD\r\n");
        row.make();
        EXPECT_NE(synchronise(), 0) << reports();
        row.undo();
        EXPECT_EQ(organizerRecords(u"Address"_qs), before);
        // The window shows the run's first failure whole: the entry names the file by its name,
        // keeps where it lies for the log, and comes before the box, whose own entry would
        // otherwise come first with the file's whole path.
        const auto failure = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, sink->log.end()) << reports();
        EXPECT_EQ(failure->text.toStdString(),
                  row.told.arg(QFileInfo(file).fileName()).toStdString());
        const QString advice = row.advice ? engineString(row.advice) + u'\n' : QString();
        EXPECT_EQ(failure->text2, advice + file);
        const auto box = std::ranges::find(sink->calls, u"Report"_qs);
        ASSERT_NE(box, sink->calls.end());
        EXPECT_GT(std::count(sink->calls.begin(), box, u"LogEx"_qs), failure - sink->log.begin());

        ASSERT_EQ(synchronise(), 0) << reports();
        EXPECT_EQ(organizerRecords(u"Address"_qs), before + 1);
    }
}

/// A to-do that the phone's user did with no date reaches the Organizer done with no time of
/// completion, which the Organizer's user never gave it and the phone would get back as its due
/// date; the phone keeps it undated, and opened again on the phone, the task opens.
TEST_F(OrganizerToDoRun, AToDoDoneWithNoDateStaysUndatedAndOpensWithThePhones)
{
    constexpr int kTaskDone = 4;
    device.importData(u"vcs"_qs, errand(true));
    const QJsonObject before = phoneToDo();
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(task()[u"17"_qs][u"number"_qs].toInt(), kTaskDone);
    EXPECT_EQ(task()[u"16"_qs][u"date"_qs].toString(), QString());
    EXPECT_EQ(phoneToDo(), before);

    const QByteArray fileBefore = readFile(file);
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_EQ(readFile(file), fileBefore);

    const QString edited = support::writeFile(scratchPath(u"open.vcs"_qs), errand(false));
    device.run(u"edit"_qs, {before[u"uid"_qs].toString(), edited});
    ASSERT_EQ(synchronise(), 0) << reports();
    EXPECT_NE(task()[u"17"_qs][u"number"_qs].toInt(), kTaskDone);
    EXPECT_EQ(task()[u"16"_qs][u"date"_qs].toString(), QString());
}
