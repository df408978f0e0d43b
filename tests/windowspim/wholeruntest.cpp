// Whole runs of the synchronizer between the engine's contacts and a folder of cards.

#include "enginesfixture.h"

#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/permissions.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "synch/engines/testengines.h"

#include "syncapi/logtypes.h"
#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"

#include "wincontacts/contacts.h"

#include "platform/componentfactory.h"
#include "platform/settings.h"
#include "platform/storage/stream.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <functional>
#include <map>
#include <memory>

using namespace platform;
using namespace support;
using namespace syncmodel;
using namespace windowspimtest;

namespace {

// The seed tool numbers its contacts from 1, so 300 of them end at Family300. The first test looks
// for that last name as literal text, and a new count here means a new name there.
constexpr int kContactCount = 300;

// Two lookups are written for each test engine: the name built from its key leads to a class id,
// and the class id leads to the library. The class that hands out the engines' scripts gets only
// the second, as tests create it by its id.
void registerCardFolderEngine()
{
    // The library is looked for beside the test program, so both have to be built into the same
    // directory.
    const QString library = QCoreApplication::applicationDirPath() + u"/synch_testengines.so"_qs;
    Settings classes(u"HKLM\\Software\\Classes"_qs);
    classes.setValue(u"CLSID/"_qs + QString::fromStdString(synchtest::kTestEnginesClass.toString())
                         + u"/InprocServer32/."_qs,
                     library);
    for (const synchtest::TestEngineKey& key : synchtest::kTestEngineKeys) {
        const QString id = QString::fromStdString(key.classId.toString());
        classes.setValue(u"CLSID/"_qs + id + u"/InprocServer32/."_qs, library);
        // The key fills the middle of the name: a key MEMB gives Kavrel.Quenlo.MEMB.ISynchAppU.
        // The same short key goes to SetApplicationKey when a test chooses the engine of a node.
        classes.setValue(u"Kavrel.Quenlo.%1.ISynchAppU/CLSID/."_qs.arg(QString::fromUtf16(key.key)),
                         id);
    }
}

/// Contacts between the engine on node 0 and the cards of a folder on node 1.
class WholeRun : public ::testing::Test
{
protected:
    // Builds what each test starts from: the test engines registered, an empty folder for each
    // side, and a profile that pairs VISTAPIM on node 0 with MEMB on node 1 for contacts alone.
    // Nothing is synchronised here, so the first call of synchronise in a test is a first run for
    // its profile.
    void SetUp() override
    {
        registerCardFolderEngine();
        m_cards = support::scratchPath(u"cards"_qs);
        QDir().mkpath(m_cards);
        // The card engine learns its folder from the environment and not from the profile. A child
        // process inherits the variable, which is how the program that the kill test starts works
        // on the same cards.
        qputenv("SYNCH_TEST_STORE_MEMB", m_cards.toUtf8());
        // The contacts folder exists before the first run, so a test about a missing folder has to
        // remove it itself.
        QDir().mkpath(contactsFolder());
        m_profile = support::scratchPath(u"profile.qsf"_qs);
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        CSynchSetup setup;
        // The setup is read from the stream of index -1, changed in memory, saved back to that
        // stream, and written to the profile only by WriteSetup. A change made after Save, or a
        // Save with no WriteSetup, would not reach the runs.
        setup.Load(synch->ReadSetup(-1));
        setup.SetDataTypeEnabled(kContacts, 1);
        setup.SetApplicationKey(0, kContacts, u"VISTAPIM"_qs);
        setup.SetApplicationKey(1, kContacts, u"MEMB"_qs);
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// Every calendar type between the engine on node 0 over `vista` and the other engine over
    /// `seven`; no contacts.
    void useCalendars(const QString& vista, const QString& seven,
                      const std::function<void(CSynchSetup& setup)>& adjust = {})
    {
        // Changes the profile that SetUp wrote instead of making a new one: contacts go off, every
        // type from kAppointments to kToDos goes on, and each node gets the settings that name its
        // calendar file. Call it before the first synchronise of a test.
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        setup.SetDataTypeEnabled(kContacts, 0);
        // The loop counts through the data types, so it covers what lies between the two constants
        // by value. The test of the book club walks from kEvents to kToDos in the same way to
        // switch types off.
        for (int type = kAppointments; type <= kToDos; ++type) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, u"VISTAPIM"_qs);
            setup.SetApplicationKey(1, type, u"WINDOWS7PIM"_qs);
        }
        // Called after the defaults are set and before they are saved, so a test can both add to
        // them, as with a date window, and undo them, as with another engine on node 1.
        if (adjust)
            adjust(setup);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        // Index 0 and 1 are the two nodes' own settings, apart from the common setup at index -1.
        // They are filled in before the one WriteSetup call below, which stores all three.
        const QByteArray own0 = engineSettings(kVistaPim, vista);
        const QByteArray own1 = engineSettings(kWindows7Pim, seven);
        for (const auto& [which, bytes] : {std::pair{0, own0}, {1, own1}}) {
            IStream* stream =
                ComponentPtr<IComponent>(synch->ReadSetup(std::int16_t(which))).as<IStream>().get();
            ASSERT_TRUE(stream);
            // The position is set outright, so that the settings begin at the first byte wherever
            // the stream stood when it was handed out.
            stream->seek(0, SeekOrigin::Start);
            stream->write(bytes.constData(), std::uint32_t(bytes.size()));
        }
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// The run's result, with the sink's log kept.
    std::int32_t synchronise()
    {
        // Each run gets a new component that opens the profile afresh, so what one run knows of an
        // earlier one comes through what was stored, as with a program started twice. The checks
        // are EXPECT because an ASSERT cannot stand in a function that returns a value.
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
        EXPECT_TRUE(synch);
        // A new sink for each run: m_sink->log holds the records of the latest run alone, and a
        // test has to look at them before it synchronises again.
        m_sink = ComponentPtr<RecordingSink>(new RecordingSink);
        EXPECT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, m_sink.get());
        synch->Term2();
        return result;
    }

    /// Each card file's name and content.
    std::map<QString, QByteArray> cards() const
    {
        // The map is a snapshot ordered by file name. Comparing two of them finds a card added,
        // removed, renamed or changed in content, but not one that was written again with the same
        // bytes.
        std::map<QString, QByteArray> found;
        for (const QString& name : QDir(m_cards).entryList({u"*.vcf"_qs}, QDir::Files))
            found[name] = support::readFile(m_cards + u'/' + name);
        return found;
    }

    /// Each contact file's name and last change.
    static std::map<QString, QDateTime> contactFiles()
    {
        // Keeps the time of the last change and not the content, so equal maps mean that no
        // contact file was rewritten, not even with the bytes that it had. Only files directly in
        // the folder count, as the walk does not go into subfolders.
        std::map<QString, QDateTime> found;
        QDirIterator walk(contactsFolder(), {u"*.contact"_qs}, QDir::Files);
        while (walk.hasNext()) {
            const QFileInfo file(walk.next());
            found[file.fileName()] = file.lastModified();
        }
        return found;
    }

    QString m_cards;
    // One profile serves all runs of a test, which is what makes its second run a second run.
    QString m_profile;
    // Null until the first call of synchronise.
    ComponentPtr<RecordingSink> m_sink;
};

/// Cards of a folder as the test engine keeps them, one file each, named by the UID.
void writeCards(const QString& folder, int count)
{
    // Card 7 is c7.vcf with UID c7, family name Family7 and the number 5550007. UID, family name
    // and number differ from card to card, so no two cards can pass for the same person. The first
    // arg fills both places marked %1, and the second fills %2.
    for (int n = 0; n < count; ++n) {
        support::writeFile(QDir(folder).filePath(u"c%1.vcf"_qs.arg(n)),
                           u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c%1\r\nN:Family%1;Given;;;\r\n"
                           u"TEL;CELL:%2\r\nEND:VCARD\r\n"_qs.arg(n)
                               .arg(5550000 + n)
                               .toUtf8());
    }
}

/// The name of the card that a log's record holds, given name first, as a run names its item.
QString nameOfCard(const QString& record)
{
    // The line break in front of N: keeps the pattern from matching inside another property. From
    // "N:Doe;Jo;;;" it takes Doe and Jo and gives "Jo Doe". A record without such a line gives an
    // empty string, which the caller checks for.
    static const QRegularExpression name(u"\r\nN:([^;\r]*);([^;\r]*)"_qs);
    const QRegularExpressionMatch found = name.match(record);
    return found.hasMatch() ? found.captured(2) + u' ' + found.captured(1) : QString();
}

/// The family names of the cards as an independent reader finds them, sorted.
QStringList familyNames(const QString& folder)
{
    // The script opens whatever lies in the folder, so the folder may hold nothing but cards. It
    // prints one name a line.
    const Finished finished = runPython(u"import sys, os, vobject\n"
                                        "names = []\n"
                                        "for name in os.listdir(sys.argv[1]):\n"
                                        "    card = vobject.readOne(open(os.path.join(sys.argv[1], "
                                        "name), encoding='utf-8').read())\n"
                                        "    names.append(card.n.value.family)\n"
                                        "print('\\n'.join(sorted(names)))\n"_qs,
                                        {folder});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    // Skipping empty parts drops the piece after the last line break. It also drops a card whose
    // family name is empty, which then shows as a list that is too short.
    return QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(WholeRun, TheCardsGetEveryContactAndASecondRunWritesNothing)
{
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder(), QString::number(kContactCount)})
                  .exitCode,
              0);
    ASSERT_EQ(synchronise(), 0);
    const QStringList names = familyNames(m_cards);
    ASSERT_EQ(names.size(), kContactCount);
    EXPECT_TRUE(names.contains(u"Family1"_qs));
    EXPECT_TRUE(names.contains(u"Family300"_qs));

    // Both snapshots are taken after the first run, so they hold whatever that run wrote on either
    // side. The second run has nothing to carry and must leave the contacts' times and the cards'
    // bytes as they are.
    const auto contactsBefore = contactFiles();
    const auto cardsBefore = cards();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles(), contactsBefore);
    EXPECT_EQ(cards(), cardsBefore);
}

// A card numbers its repeated values by their spelling: two values of one kind that it spells
// differently both come as the first of their kind. The contact keeps each in a place of its own,
// the run names none of them, and the card that comes back holds them all.
TEST_F(WholeRun, TwoValuesOfAKindThatACardSpellsDifferentlyAreBothKeptAndComeBack)
{
    // The rows come in pairs that a contact keeps under the same labels: the first two both end as
    // "Business,Fax", though the card writes FAX;WORK in one and WORK;FAX in the other. Every
    // number is different, so a lost or overwritten value can be told from its neighbour.
    const struct
    {
        const char* line;
        const char* stored;
    } values[] = {
        {"TEL;FAX;WORK:+1 555 0101", "Business,Fax: +1 555 0101"},
        {"TEL;WORK;FAX:+1 555 0102", "Business,Fax: +1 555 0102"},
        {"TEL;CELL;HOME:+1 555 0201", "Cellular,Personal: +1 555 0201"},
        {"TEL;HOME;CELL:+1 555 0202", "Cellular,Personal: +1 555 0202"},
        {"TEL;WORK:+1 555 0301", "Business,Voice: +1 555 0301"},
        {"TEL;WORK;VOICE:+1 555 0302", "Business,Voice: +1 555 0302"},
    };
    QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:twice\r\nN:Doe;Jo;;;\r\n";
    for (const auto& value : values)
        card += QByteArray(value.line) + "\r\n";
    support::writeFile(QDir(m_cards).filePath(u"twice.vcf"_qs), card + "END:VCARD\r\n");

    ASSERT_EQ(synchronise(), 0);
    const QStringList stored = storedFields();
    for (const auto& value : values)
        EXPECT_TRUE(stored.contains(QString::fromLatin1(value.stored)))
            << value.stored << " in " << stored.join(u", "_qs).toStdString();
    // A value that found no room would be reported in words with this phrase. Both texts of a
    // record are searched, so it does not matter which of them carries it.
    EXPECT_FALSE(std::ranges::any_of(m_sink->log, [](const LogRecord& record) {
        return (record.text + record.text2).contains(u"has no place"_qs);
    })) << m_sink->reports.join(u'\n').toStdString();

    // The contact changed on the PC goes back to the card with every value of it.
    const QString file = contactsFolder() + u"/Jo Doe.contact"_qs;
    // The edit goes straight into the stored file, as a change made on the PC between two runs.
    // The file's name comes from the card's N line, Doe;Jo. If the old number were not in the
    // file, nothing would change, and the search for +1 555 0199 in the card below would fail.
    support::writeFile(file, support::readFile(file).replace("+1 555 0102", "+1 555 0199"));
    ASSERT_EQ(synchronise(), 0);
    // Still one card: the change updated the card that was there and did not put a second one
    // beside it.
    ASSERT_EQ(cards().size(), 1u);
    const QByteArray back = cards().begin()->second;
    for (const char* number :
         {"+1 555 0101", "+1 555 0199", "+1 555 0201", "+1 555 0202", "+1 555 0301", "+1 555 0302"})
        EXPECT_TRUE(back.contains(number)) << number << " in " << back.constData();

    // The card that went back moves no value to another place on the next run.
    const QStringList storedBefore = storedFields();
    // Taken after the contact's change has gone over. The next run meets two sides that agree, so
    // labels, contact file and card must all stay as they are, byte for byte for the two files.
    const QByteArray contactBefore = support::readFile(file);
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(storedFields(), storedBefore);
    EXPECT_EQ(support::readFile(file), contactBefore);
    EXPECT_EQ(cards().begin()->second, back);

    // A change of the card that went back gives each value the place that it holds.
    const QString cardFile = m_cards + u'/' + cards().begin()->first;
    // The edit works on a copy, as back is constant and replace changes the array that it is
    // called on.
    support::writeFile(cardFile, QByteArray(back).replace("+1 555 0301", "+1 555 0398"));
    ASSERT_EQ(synchronise(), 0);
    // The list from before is edited in place, so the comparison also covers order and labels: +1
    // 555 0398 has to stand exactly where +1 555 0301 stood, with the other five values unmoved.
    QStringList expected = storedBefore;
    expected.replaceInStrings(u"+1 555 0301"_qs, u"+1 555 0398"_qs);
    EXPECT_EQ(storedFields(), expected);
}

// The run goes on in a process of its own, because SIGKILL gives it no chance to tidy up and would
// end the test program too. What is checked is that each file it had written is whole and that the
// next run completes the set.
TEST_F(WholeRun, ARunKilledWhileWritingContactsLeavesWholeFilesAndEndsNextTime)
{
    // Enough cards that the run is still writing when a third of them have become contacts.
    constexpr int kCards = 1500;
    writeCards(m_cards, kCards);
    QProcess killed;
    killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
    killed.setArguments({m_profile});
    killed.start();
    ASSERT_TRUE(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Waits until 500 of the 1500 contacts are there, looking every 20 ms and for 300 seconds at
    // most. The loop also ends when the process does, which the check after it turns into a
    // failure, since a finished run would prove nothing.
    while (contactFiles().size() < kCards / 3 && waited.elapsed() < 300000
           && killed.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(pid_t(killed.processId()), SIGKILL);
    // The files are counted only once the process is gone, so the number can no longer move.
    killed.waitForFinished();
    const std::size_t written = contactFiles().size();
    // Some but not all: the kill fell in the middle of the writing, which is the case that this
    // test is for.
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, std::size_t(kCards));
    // Every file that is there is a whole contact.
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_FALSE(dump.output.contains("\"error\"")) << dump.output.left(2000).constData();

    // The contacts written before the kill must be matched with their cards and not added again.
    // With 500 written, the run adds the other 1000 and both sides end at 1500; a run that lost
    // track would end with 2000 contacts.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles().size(), std::size_t(kCards));
    EXPECT_EQ(cards().size(), std::size_t(kCards));
}

namespace {

/// Events in Berlin's zone, every fifth repeating weekly, every seventh all day.
QByteArray eventsCalendar(int count)
{
    // The text depends on count alone, and a larger count only adds events at the end: the first
    // three events of eventsCalendar(4) are those of eventsCalendar(3). A test can therefore write
    // the file again with one more event and have only that one to carry.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        // The day runs from 01 to 28 and starts over, so it is valid in any month: event 30 falls
        // on day 03. Two digits are needed for the date to read.
        const QByteArray day = QByteArray::number(1 + n % 28).rightJustified(2, '0');
        text += "BEGIN:VEVENT\r\nUID:e" + number + "\r\nSUMMARY:Event " + number + "\r\n";
        if (n % 7 == 0)
            text +=
                "DTSTART;VALUE=DATE:202403" + day + "\r\nDTEND;VALUE=DATE:202403" + day + "\r\n";
        else
            text += "DTSTART;TZID=Europe/Berlin:202403" + day
                    + "T090000\r\nDTEND;TZID=Europe/Berlin:202403" + day + "T100000\r\n";
        // Tested apart from the all-day case, so the two can meet: events 0, 35 and 70 are both
        // all day and weekly.
        if (n % 5 == 0)
            text += "RRULE:FREQ=WEEKLY;COUNT=8\r\n";
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// Takes 300 events into a new calendar and compares what the two files mean, not their bytes, as
// each engine writes iCalendar in its own way. Then it checks that a run with nothing to do writes
// nothing, and that a damaged file stops the run.
TEST_F(WholeRun, TwoCalendarsAgreeASecondRunLeavesThemAloneAndADamagedOneFailsTheRun)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista =
        support::writeFile(support::scratchPath(u"vista.ics"_qs), eventsCalendar(300));
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    // The second calendar is new.
    ASSERT_EQ(synchronise(), 0);
    const QByteArray script =
        support::readFile(QStringLiteral(WINDOWSPIM_TEST_DATA "/occurrences.py"));
    // Runs the script from the test data over one calendar. Both files go through the same reader,
    // so equal output means the same occurrences.
    const auto occurrences = [&](const QString& path) {
        const Finished finished = runPython(QString::fromUtf8(script), {path});
        EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
        return finished.output;
    };
    const QByteArray expected = occurrences(vista);
    // Event 0 repeats weekly with COUNT=8 and so gives eight lines. This shows that the script
    // really expands a series before its output is used as the measure.
    EXPECT_EQ(expected.count("Event 0|"), 8);
    EXPECT_EQ(occurrences(seven), expected);

    const QByteArray vistaBytes = support::readFile(vista);
    const QByteArray sevenBytes = support::readFile(seven);
    // The times are kept beside the bytes, because a file written again with the same content
    // would differ only in its time.
    const QDateTime vistaChanged = QFileInfo(vista).lastModified();
    const QDateTime sevenChanged = QFileInfo(seven).lastModified();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(support::readFile(vista), vistaBytes);
    EXPECT_EQ(support::readFile(seven), sevenBytes);
    EXPECT_EQ(QFileInfo(vista).lastModified(), vistaChanged);
    EXPECT_EQ(QFileInfo(seven).lastModified(), sevenChanged);

    // A calendar cut short, or one that is no calendar, fails the run; neither file changes.
    for (const QByteArray& damaged : {sevenBytes.left(sevenBytes.size() / 2),
                                      QByteArray("BEGIN:VCARD\r\nN:x\r\nEND:VCARD\r\n")}) {
        // Each round replaces the whole file, so the second does not depend on the first. After
        // the failed run the file still holds the damaged bytes: the run has not repaired or
        // replaced it.
        support::writeFile(seven, damaged);
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(support::readFile(vista), vistaBytes);
        EXPECT_EQ(support::readFile(seven), damaged);
    }
}

// One event of three is made unreadable on one side after both have agreed. The run must still
// succeed, leave the other side's good copy alone and report the event once, as a warning for that
// item.
TEST_F(WholeRun, AnEventThatCannotBeConvertedStaysInTheOtherCalendarAndIsAWarning)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista =
        support::writeFile(support::scratchPath(u"vista.ics"_qs), eventsCalendar(3));
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    ASSERT_EQ(synchronise(), 0);
    const QByteArray sevenBytes = support::readFile(seven);
    ASSERT_TRUE(sevenBytes.contains("SUMMARY:Event 1"));

    // Event 1 keeps its UID but has nothing that the phone's form can take.
    QByteArray edited = support::readFile(vista);
    // The cut runs from the summary to just before END:VEVENT. The UID stands above the summary
    // and stays, so the event can still be matched with its partner; title, times and any rule go.
    const qsizetype from = edited.indexOf("SUMMARY:Event 1\r\n");
    const qsizetype to = edited.indexOf("END:VEVENT", from);
    ASSERT_TRUE(from > 0 && to > from);
    edited.replace(from, to - from, "DTSTART:someday\r\nX-NOTE:kept\r\n");
    support::writeFile(vista, edited);

    ASSERT_EQ(synchronise(), 0) << m_sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(support::readFile(seven), sevenBytes);
    // The record has to show both versions: the title "Event 1" no longer stands in vista.ics, and
    // "kept" stands nowhere but in the note put there above.
    const auto warned = std::ranges::count_if(m_sink->log, [](const LogRecord& record) {
        return record.type == kLogWrnUpd && record.text.contains(u"Event 1"_qs)
               && record.text.contains(u"kept"_qs);
    });
    EXPECT_EQ(warned, 1);
}

// Saving fails in a run that had already worked out its writes. The danger lies in the next run:
// if those writes counted as done, the events missing from seven.ics would look deleted there and
// be removed from vista.ics as well.
TEST_F(WholeRun, ACalendarThatCouldNotBeSavedIsComparedAgainNextTimeAndLosesNothing)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista =
        support::writeFile(support::scratchPath(u"vista.ics"_qs), eventsCalendar(3));
    // The second calendar gets a folder of its own, so that holding the folder does not hold the
    // profile or the first calendar, which lie outside it.
    const QString folder = support::scratchPath(u"held"_qs);
    const QString seven = support::writeFile(folder + u"/seven.ics"_qs, kNewCalendar);
    useCalendars(vista, seven);
    const QByteArray vistaBytes = support::readFile(vista);
    {
        // The calendar reads, but no new file can be put beside it.
        support::Immutable held(folder);
        // Without this check, a place where the folder cannot be held would give an ordinary,
        // successful run. The block ends the hold before the next run starts.
        ASSERT_TRUE(held.made());
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(support::readFile(seven), kNewCalendar);
        // Named by its name in the text that the window shows, and by its place in the log.
        const auto told = std::ranges::count_if(m_sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn
                   && record.text.startsWith(u"The calendar \"seven.ics\" could not be saved"_qs)
                   && record.text2 == seven;
        });
        EXPECT_EQ(told, 1);
    }
    // The shadow holds writes that never reached the file: they must not read as deletions.
    ASSERT_EQ(synchronise(), 0);
    // The first calendar is untouched, and the three events below have arrived at last: the
    // missing copies were read as still to be written.
    EXPECT_EQ(support::readFile(vista), vistaBytes);
    const QByteArray sevenBytes = support::readFile(seven);
    for (const char* summary : {"SUMMARY:Event 0", "SUMMARY:Event 1", "SUMMARY:Event 2"})
        EXPECT_TRUE(sevenBytes.contains(summary)) << summary;
    // One more run shows that the two sides have settled, with nothing carried twice.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(support::readFile(vista), vistaBytes);
    EXPECT_EQ(support::readFile(seven), sevenBytes);
}

// Each damaged content leaves nothing from which the contact could be known, so the run cannot
// tell it from a deleted one and has to stop. The test runs each case from the same good state and
// returns to it.
TEST_F(WholeRun, AContactThatDoesNotReadFailsTheRunNamingItsFileAndDeletesNothing)
{
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder(), u"17"_qs}).exitCode, 0);
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(cards().size(), 17u);
    const auto cardsBefore = cards();
    const auto contactsBefore = contactFiles();
    // The map is ordered by name, so this is the first contact file by name, whichever the seed
    // made.
    const QString kept = contactsFolder() + u'/' + contactsBefore.begin()->first;
    const QByteArray keptBytes = support::readFile(kept);
    // "told" is the start of the message, with %1 for the bare file name. The full path is looked
    // for apart from it, on the last line of the record's second text.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString told;
    } cases[] = {
        {"cut short", "<c:contact xmlns:c=\"x\"><c:NameCollection>",
         u"The contact file \"%1\" does not hold a contact that can be read"_qs},
        {"empty", {}, u"The contact file \"%1\" is empty"_qs},
        {"other XML", "<?xml version=\"1.0\"?><html><body>Hello</body></html>",
         u"The contact file \"%1\" does not hold a contact that can be read"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        support::writeFile(kept, row.bytes);
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(cards(), cardsBefore);
        EXPECT_EQ(support::readFile(kept), row.bytes);
        // Finds the first record of this type, comparing the member type of each. The check
        // against end() has to come before the record is used.
        const auto failure = std::ranges::find(m_sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, m_sink->log.end());
        EXPECT_TRUE(failure->text.startsWith(row.told.arg(QFileInfo(kept).fileName())))
            << failure->text.toStdString();
        EXPECT_EQ(failure->text2.split(u'\n').last(), kept);

        // Put back, the file is the only one written since, and by the test alone.
        support::writeFile(kept, keptBytes);
        // Putting the bytes back gives the file a new time, so this snapshot and not
        // contactsBefore is what the following run must leave alone.
        auto contactsMended = contactFiles();
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(cards(), cardsBefore);
        EXPECT_TRUE(contactFiles() == contactsMended);
        // With the mended file taken out of both maps, the other 16 must have the times from
        // before the first case. This shows that the failed run did not touch them either.
        contactsMended.erase(QFileInfo(kept).fileName());
        auto others = contactsBefore;
        others.erase(QFileInfo(kept).fileName());
        EXPECT_TRUE(contactsMended == others);
    }
}

// A folder that has gone looks the same as one whose contacts were all deleted, which would take
// 20 cards with it. Since an earlier run knew the folder, the run has to fail and say which folder
// it misses.
TEST_F(WholeRun, AContactsFolderThatWentSinceTheLastRunFailsTheRunAndDeletesNothing)
{
    const QString folder = contactsFolder();
    const QString away = support::scratchPath(u"away"_qs);
    // Removed or renamed, or a link to a disk that is not there.
    const std::vector<std::pair<const char*, std::function<bool()>>> ways = {
        {"moved away", [&] { return QDir().rename(folder, away); }},
        {"on a disk that is gone",
         [&] {
             return QDir().rename(folder, away)
                    && QFile::link(support::scratchPath(u"gone/Contacts"_qs), folder);
         }},
    };
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, folder, u"20"_qs}).exitCode, 0);
    ASSERT_EQ(synchronise(), 0);
    const auto cardsBefore = cards();
    ASSERT_EQ(cardsBefore.size(), 20u);
    const auto contactsBefore = contactFiles();
    for (const auto& [way, takeAway] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(takeAway());
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(cards(), cardsBefore);
        const auto named = std::ranges::count_if(m_sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn && (record.text + record.text2).contains(folder)
                   && !record.text2.isEmpty();
        });
        EXPECT_EQ(named, 1) << m_sink->reports.join(u'\n').toStdString();
        // In the second way a link without a target stands in the folder's place and has to go
        // before the real folder can come back. In the first way there is nothing to remove. The
        // rename after it fails if the run had made a new folder there.
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(away, folder));
    }
    // The failed runs have left nothing behind: with the folder back, neither side changes.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(cards(), cardsBefore);
    EXPECT_EQ(contactFiles(), contactsBefore);
}

// The counterpart of the test before: with no earlier run there is nothing that could have been
// lost, so a missing folder is made and filled, and the run succeeds.
TEST_F(WholeRun, AFirstRunMakesTheContactsFolderThatIsNotThereYet)
{
    writeCards(m_cards, 5);
    ASSERT_TRUE(QDir(contactsFolder()).removeRecursively());
    ASSERT_EQ(synchronise(), 0) << m_sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(contactFiles().size(), 5u);
    EXPECT_EQ(cards().size(), 5u);
}

// Here the id can still be read, so the run knows which contact is damaged. Unlike a file that
// gives no id, it does not fail the run: both copies stay, one warning names the contact, and a
// mended file is carried as usual.
TEST_F(WholeRun, AContactDamagedAfterItsIdIsKeptOnBothSidesAndNamedAsAWarning)
{
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder(), u"20"_qs}).exitCode, 0);
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(cards().size(), 20u);
    const auto cardsBefore = cards();

    // The file is cut short after its id, as a program that stopped while writing it leaves it.
    const QString damaged = contactsFolder() + u"/Given5 Family5.contact"_qs;
    const QByteArray whole = support::readFile(damaged);
    const QByteArray idEnd = "ContactIDCollection>";
    // The text stands in the opening and in the closing tag. The second search starts one byte
    // after the first find and so gives the closing one; with either missing the result is -1,
    // which the check below catches.
    const qsizetype cut = whole.indexOf(idEnd, whole.indexOf(idEnd) + 1);
    ASSERT_GT(cut, 0) << whole.constData();
    // Ten bytes after the closing tag are kept, so the id is complete and the file breaks off in
    // what follows it.
    const QByteArray cutShort = whole.left(cut + idEnd.size() + 10);
    support::writeFile(damaged, cutShort);

    // The store's own tool names it by its id as a contact that does not read.
    const QJsonArray dumped =
        QJsonDocument::fromJson(run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()}).output)
            .array();
    const auto listed = std::ranges::find_if(dumped, [](const QJsonValue& contact) {
        return contact[u"file"_qs].toString() == u"Given5 Family5.contact"_qs;
    });
    ASSERT_NE(listed, dumped.end());
    EXPECT_EQ((*listed)[u"error"_qs].toString(), u"8007000d"_qs);
    // The id is there in spite of the error. Without it the file would be the case of the test
    // about contacts that do not read, and the run would have to fail.
    EXPECT_FALSE((*listed)[u"id"_qs].toString().isEmpty());

    ASSERT_EQ(synchronise(), 0) << m_sink->reports.join(u'\n').toStdString();
    EXPECT_EQ(cards(), cardsBefore);
    EXPECT_EQ(support::readFile(damaged), cutShort);
    QStringList warnings;
    // Both kinds of warning are gathered, so the single one expected below is the only one in the
    // run, whichever kind it is.
    for (const LogRecord& record : m_sink->log) {
        if (record.type == kLogWrn || record.type == kLogWrnUpd)
            warnings << record.text;
    }
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(u"Family5"_qs)) << warnings.first().toStdString();

    // Mended, it is read again; its change goes over as a change.
    support::writeFile(damaged, QByteArray(whole).replace("+4930000005", "+4930999999"));
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(cards().size(), 20u);
    const auto cardsAfter = cards();
    EXPECT_TRUE(std::ranges::any_of(
        cardsAfter, [](const auto& card) { return card.second.contains("+4930999999"); }));
}

// One change waits on the cards' side while the store is put through four faults. The first three
// fail the run and must leave every contact file as it was; under the last, slowness, the run
// succeeds and takes the change at last.
TEST_F(WholeRun, AContactsStoreThatIsHeldDamagedFullOrSlowLosesNothing)
{
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder(), u"20"_qs}).exitCode, 0);
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(cards().size(), 20u);
    // A change on the cards' side, for the store to take.
    const QString card = m_cards + u'/' + cards().begin()->first;
    QByteArray changed = support::readFile(card);
    const qsizetype tel = changed.indexOf("TEL");
    ASSERT_GT(tel, 0) << changed.constData();
    // Inserted in front of the first TEL line, so the card keeps its number and gains one.
    changed.insert(tel, "TEL;HOME:+4930111222\r\n");
    support::writeFile(card, changed);

    // A null "told" marks a fault that only delays: the run has to succeed, and no message is
    // looked for.
    const struct
    {
        QStringList fault;
        const char16_t* told;
    } cases[] = {
        {{u"lock"_qs}, u"Another program is using the contacts"},
        {{u"damage"_qs}, u"cannot be read"},
        {{u"full"_qs}, u"is full"},
        {{u"slow"_qs, u"2"_qs}, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fault.join(u' ').toStdString());
        const auto cardsBefore = cards();
        const auto contactsBefore = contactFiles();
        QStringList command = row.fault;
        // The tool wants the folder right after the name of the fault, so an argument such as the
        // 2 of "slow" moves behind it: slow, folder, 2.
        command.insert(1, contactsFolder());
        ASSERT_EQ(run(u"vcontacts"_qs, command).exitCode, 0);
        // The result is only kept here and judged further down, so that the fault is cleared
        // first, whatever the run gave.
        const std::int32_t result = synchronise();
        ASSERT_EQ(run(u"vcontacts"_qs, {u"clear"_qs, contactsFolder()}).exitCode, 0);
        EXPECT_EQ(cards(), cardsBefore);
        EXPECT_EQ(contactFiles().size(), 20u);
        // The slow run writes the waiting number to a contact, so the comparison of the files'
        // times below would not hold for it.
        if (!row.told) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_LT(result, 0);
        EXPECT_EQ(contactFiles(), contactsBefore);
        const auto told = std::ranges::count_if(m_sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn && record.text.contains(QString::fromUtf16(row.told));
        });
        EXPECT_EQ(told, 1);
    }
    // The number from the card has reached the store. As the failed runs left the contact files
    // alone, it was the slow run that wrote it.
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    EXPECT_TRUE(dump.output.contains("+4930111222"));
    EXPECT_FALSE(dump.output.contains("\"error\""));
}

// A warning belongs to a run that carries the series: it comes with the first, not with the
// second, which has nothing to do, and again with the third, after the title has changed.
TEST_F(WholeRun, ASeriesThatTheOtherSideCannotRepeatIsNamedInTheRunsThatCarryItOnly)
{
    const support::PcZone berlin("Europe/Berlin");
    // The last weekday of each month, from Thursday 29 February, which is cancelled: the other
    // side gets Friday 29 March.
    const QByteArray series =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:last\r\nSUMMARY:Last weekday\r\n"
        "DTSTART;TZID=Europe/Berlin:20240229T090000\r\n"
        "DTEND;TZID=Europe/Berlin:20240229T100000\r\n"
        "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n"
        "EXDATE;TZID=Europe/Berlin:20240229T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString vista = support::writeFile(support::scratchPath(u"vista.ics"_qs), series);
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    // The run's warnings that name the series by its title.
    const auto namings = [&](const QString& title) {
        // The closing quote belongs to the search, so "Last weekday" does not also count the later
        // title "Last weekday of the month".
        return std::ranges::count_if(m_sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn
                   && record.text.startsWith(u"\"%1\" repeats on days"_qs.arg(title));
        });
    };
    // Prints each event's start and whether it has a rule. One line ending in False therefore
    // means a single event and no series.
    const auto carried = [&] {
        const Finished finished =
            runPython(u"import sys, icalendar\n"
                      "calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                      "for event in calendar.walk('VEVENT'):\n"
                      "    print(event.decoded('DTSTART').isoformat(), 'RRULE' in event)\n"_qs,
                      {seven});
        EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
        return finished.output.trimmed();
    };

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(namings(u"Last weekday"_qs), 1);
    // 30 and 31 March 2024 are a weekend, so Friday the 29th is the last weekday. The clock goes
    // forward on the 31st, which is why the offset is still +01:00.
    EXPECT_EQ(carried(), "2024-03-29T09:00:00+01:00 False");
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(namings(u"Last weekday"_qs), 0) << "the series stayed as it was";

    // A new title takes it across again.
    QByteArray renamed = support::readFile(vista);
    renamed.replace("SUMMARY:Last weekday", "SUMMARY:Last weekday of the month");
    support::writeFile(vista, renamed);
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(namings(u"Last weekday of the month"_qs), 1);
    EXPECT_EQ(carried(), "2024-03-29T09:00:00+01:00 False");
}

// A yearly series by day of the year, as hard to pass on as the one in the test before, but
// outside the dates that are synchronised. As it is not carried, there is nothing to warn of.
TEST_F(WholeRun, ASeriesThatTheOtherSideCannotRepeatIsNotNamedWhileItStaysOutsideTheWindow)
{
    const support::PcZone berlin("Europe/Berlin");
    // The tenth day of each year from 2040, far beyond a window of a month ahead.
    const QByteArray series =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:later\r\nSUMMARY:Far ahead\r\n"
        "DTSTART;TZID=Europe/Berlin:20400110T090000\r\n"
        "DTEND;TZID=Europe/Berlin:20400110T100000\r\n"
        "RRULE:FREQ=YEARLY;BYYEARDAY=10\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString vista = support::writeFile(support::scratchPath(u"vista.ics"_qs), series);
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    // Narrows the window for appointments through the hook of useCalendars: one week for its start
    // and one month for its end.
    useCalendars(vista, seven, [](CSynchSetup& setup) {
        setup.SetStartTime(kAppointments, 1, kWindowWeeks);
        setup.SetEndTime(kAppointments, 1, kWindowMonths);
    });
    ASSERT_EQ(synchronise(), 0);
    // Looks for the quoted title in records of every type, so that no other message about the
    // series slips through.
    EXPECT_EQ(std::ranges::count_if(m_sink->log,
                                    [](const LogRecord& record) {
                                        return record.text.contains(u"\"Far ahead\""_qs);
                                    }),
              0);
    EXPECT_FALSE(support::readFile(seven).contains("Far ahead"));
}

// The rows run in order on the same two folders, each starting from what the one before has left:
// five contacts, one added, two deleted, which is why four remain at the end. Each row makes a
// change, sees it refused, and sees it carried once the hold is gone.
TEST_F(WholeRun, AContactsFolderOrFilesThatMayNotBeChangedFailTheRunInWordsAndItsChangesWait)
{
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, contactsFolder(), u"5"_qs}).exitCode, 0);
    ASSERT_EQ(synchronise(), 0);
    const QString firstCard = m_cards + u'/' + cards().begin()->first;
    const QString notChangeable = u"The contacts folder may not be changed: check that it and its "
                                  u"files belong to you and may be written, then synchronise "
                                  u"again."_qs;
    const QString changed = u"A contact could not be changed in Windows Vista Contacts and "
                            u"Calendar."_qs;
    const QString deleted = u"A contact could not be deleted from Windows Vista Contacts and "
                            u"Calendar."_qs;
    // Reads the folder when it is called and removes the first card by name, so the two rows that
    // use it delete two different cards.
    const auto deleteACard = [&] { QFile::remove(m_cards + u'/' + cards().begin()->first); };
    // Each change on the cards' side meets a folder, or files, that may not be changed (made
    // immutable, which holds back the superuser too). A store that takes no change is no
    // complete run, whichever change meets it first.
    const struct
    {
        const char* name;
        std::function<void()> change;
        bool files;
        QString record;
    } cases[] = {
        {"a changed contact, the folder held",
         [&] {
             QByteArray card = support::readFile(firstCard);
             card.insert(card.indexOf("TEL"), "TEL;HOME:+4930111222\r\n");
             support::writeFile(firstCard, card);
         },
         false, changed},
        {"a changed contact, its files held",
         [&] {
             QByteArray card = support::readFile(firstCard);
             card.insert(card.indexOf("TEL"), "TEL;WORK:+4930333444\r\n");
             support::writeFile(firstCard, card);
         },
         true, changed},
        {"a new contact, the folder held",
         [&] {
             support::writeFile(m_cards + u"/new.vcf"_qs,
                                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Newcome;Nora\r\nEND:VCARD\r\n");
         },
         false, u"A contact could not be added to Windows Vista Contacts and Calendar."_qs},
        {"a deleted contact, the folder held", deleteACard, false, deleted},
        {"a deleted contact, its file held", deleteACard, true, deleted},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        row.change();
        const auto cardsBefore = cards();
        const auto contactsBefore = contactFiles();
        {
            // The holds live as long as this vector and end together at the brace, before the
            // files are compared and the next run starts.
            std::vector<std::unique_ptr<support::Immutable>> held;
            const QFileInfoList files = QDir(contactsFolder()).entryInfoList({u"*.contact"_qs});
            if (row.files) {
                for (const QFileInfo& file : files)
                    held.push_back(std::make_unique<support::Immutable>(file.filePath()));
            } else {
                held.push_back(std::make_unique<support::Immutable>(contactsFolder()));
            }
            ASSERT_TRUE(held.front()->made());
            EXPECT_EQ(synchronise(), wincontacts::kContactAccessDenied);
        }
        // The change is refused on one side and not taken back on the other: the card keeps its
        // edit, or stays deleted, so that the next run finds the change again.
        EXPECT_EQ(contactFiles(), contactsBefore);
        EXPECT_EQ(cards(), cardsBefore);
        // The window shows the first failure, which names the item that it was for below its
        // title, and the record that did not travel names it too.
        const auto record = std::ranges::find(m_sink->log, kLogWrnUpd, &LogRecord::type);
        ASSERT_NE(record, m_sink->log.end());
        EXPECT_EQ(record->title.toStdString(), row.record.toStdString());
        EXPECT_EQ(record->text2.toStdString(), notChangeable.toStdString());
        // The name comes from the card in the record, so this works for a deleted card too,
        // although its file is gone. The failure's title must name the same item under its first
        // line.
        const QString item = nameOfCard(record->text);
        ASSERT_FALSE(item.isEmpty()) << record->text.toStdString();
        const auto failure = std::ranges::find(m_sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, m_sink->log.end());
        EXPECT_EQ(failure->text.toStdString(), "Windows Contacts and Calendar failed while "
                                               "writing: access to its data was denied.");
        EXPECT_EQ(failure->title.toStdString(), ("Synchronisation error\n" + item).toStdString());

        // Once the folder may be changed again, the next run carries what waited.
        ASSERT_EQ(synchronise(), 0);
        // The comparison is by name and time, so it notices all three kinds of change: an edit
        // gives a new time, an added or deleted contact a different set of names.
        EXPECT_NE(contactFiles(), contactsBefore);
    }
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    EXPECT_TRUE(dump.output.contains("Newcome"));
    EXPECT_EQ(contactFiles().size(), 4u);
    EXPECT_EQ(cards().size(), 4u);
}

TEST_F(WholeRun, AnAppointmentNearAChangeBeforeItsDayKeepsItsInstantInThePcsZone)
{
    // Nuuk changes at -1:00 of March's last Sunday: in 2029 on Saturday the 24th at 23:00, a
    // week before March's last Saturday.
    const support::PcZone nuuk("America/Nuuk");
    // Both events are given in UTC, on either side of the change at 01:00 UTC on the 25th: the
    // first starts four hours before it, the second eleven hours after it.
    const QByteArray events = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                              "BEGIN:VEVENT\r\nUID:before\r\nSUMMARY:Evening before the change\r\n"
                              "DTSTART:20290324T210000Z\r\nDTEND:20290324T220000Z\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:after\r\nSUMMARY:Morning after the change\r\n"
                              "DTSTART:20290325T120000Z\r\nDTEND:20290325T130000Z\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n";
    const QString vista = support::writeFile(support::scratchPath(u"vista.ics"_qs), events);
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    ASSERT_EQ(synchronise(), 0);

    // Each start as written, as the rules of the zone that the file describes give it (walked by
    // python3-dateutil), and as tzdata gives it.
    const Finished read = runPython(
        u"import datetime, sys, zoneinfo, icalendar\n"
        "from dateutil.rrule import rrulestr\n"
        "UTC = datetime.timezone.utc\n"
        "def offset_by_parts(zone, wall):\n"
        "    latest = None\n"
        "    for part in zone.subcomponents:\n"
        "        rule = rrulestr(part['RRULE'].to_ical().decode(), "
        "dtstart=part.decoded('DTSTART'))\n"
        "        began = rule.before(wall, inc=True)\n"
        "        if began and (latest is None or began > latest[0]):\n"
        "            latest = (began, part.decoded('TZOFFSETTO'))\n"
        "    return latest[1]\n"
        "calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "zones = dict((str(zone['TZID']), zone) for zone in calendar.walk('VTIMEZONE'))\n"
        "for event in sorted(calendar.walk('VEVENT'), key=lambda event: str(event['SUMMARY'])):\n"
        "    start = event['DTSTART']\n"
        "    name = start.params['TZID']\n"
        "    wall = start.dt.replace(tzinfo=None)\n"
        "    by_parts = (wall - offset_by_parts(zones[name], wall)).replace(tzinfo=UTC)\n"
        "    by_tzdata = wall.replace(tzinfo=zoneinfo.ZoneInfo(name)).astimezone(UTC)\n"
        "    print(event['SUMMARY'], name, wall.isoformat(), by_parts.isoformat(),\n"
        "          by_tzdata.isoformat())\n"_qs,
        {seven});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    // The offset is -2 hours before the change and -1 after it, so 21:00 UTC reads 19:00 and 12:00
    // UTC the next day reads 11:00. A written zone that changed only on the last Saturday, the
    // 31st, would still give -2 for the second event and make its start 13:00 UTC.
    EXPECT_EQ(read.output, "Evening before the change America/Nuuk 2029-03-24T19:00:00 "
                           "2029-03-24T21:00:00+00:00 2029-03-24T21:00:00+00:00\n"
                           "Morning after the change America/Nuuk 2029-03-25T11:00:00 "
                           "2029-03-25T12:00:00+00:00 2029-03-25T12:00:00+00:00\n")
        << support::readFile(seven).constData();
}

/// A memory disk of `size` mounted over `folder`, with `folder`'s files on it, for as long as
/// this lives; then its files go back to `folder` as they are on it.
class SmallDisk
{
public:
    // The order matters: the real folder moves aside, an empty one takes its name as the mount
    // point, and the files are copied only after the mount, so that they land on the small disk.
    // If the mount fails, the copies lie in a plain folder and made() is false.
    SmallDisk(QString folder, const QString& size)
        : m_folder(std::move(folder))
        , m_aside(m_folder + u".aside"_qs)
    {
        QDir().rename(m_folder, m_aside);
        QDir().mkpath(m_folder);
        m_made = run(u"mount"_qs,
                     {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size="_qs + size, u"tmpfs"_qs, m_folder})
                     .exitCode
                 == 0;
        for (const QFileInfo& file : QDir(m_aside).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), m_folder + u'/' + file.fileName());
    }
    ~SmallDisk()
    {
        // The files are brought back while the disk is still mounted, since unmounting discards
        // it. The older copy is removed first because QFile::copy does not write over a file that
        // exists.
        for (const QFileInfo& file : QDir(m_folder).entryInfoList(QDir::Files)) {
            QFile::remove(m_aside + u'/' + file.fileName());
            QFile::copy(file.filePath(), m_aside + u'/' + file.fileName());
        }
        if (m_made)
            run(u"umount"_qs, {m_folder});
        // The mount point can go only after it is unmounted, and the real folder can have its name
        // back only after the mount point is gone.
        QDir(m_folder).removeRecursively();
        QDir().rename(m_aside, m_folder);
    }
    bool made() const { return m_made; }

    /// Fills what room is left with a file of its own.
    void fill() const
    {
        QFile filler(m_folder + u"/filler"_qs);
        if (!filler.open(QIODevice::WriteOnly))
            return;
        // The flush is part of the condition because QFile gathers writes in memory: without it, a
        // write could report success for bytes that the disk has no room for. The loop ends at the
        // first write or flush that fails, so the body has nothing to do.
        while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
        }
    }

private:
    QString m_folder;
    // Made from m_folder in the constructor, so it has to stay declared after it: members are
    // initialised in the order of their declaration.
    QString m_aside;
    bool m_made = false;
};

TEST_F(WholeRun, ACalendarThatCannotBeOpenedOrSavedIsNamedWithWhyAndLosesNothing)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista =
        support::writeFile(support::scratchPath(u"vista.ics"_qs), eventsCalendar(3));
    // A folder for the calendar alone, as the row of the full disk mounts over the whole of it.
    const QString folder = support::scratchPath(u"calendars"_qs);
    const QString seven = support::writeFile(folder + u"/seven.ics"_qs, kNewCalendar);
    useCalendars(vista, seven);
    ASSERT_EQ(synchronise(), 0);
    const QString aside = seven + u".aside"_qs;
    // Each row puts the calendar in trouble for one run, with a new event to carry.
    const struct
    {
        const char* name;
        // Sets up the trouble and returns a pointer whose release undoes it. The caller need not
        // know how, as files moved away, a held file and a mounted disk all end in the same way.
        std::function<std::shared_ptr<void>()> trouble;
        std::int32_t result;
        QString told;
    } cases[] = {
        {"the file is gone",
         [&] {
             QFile::rename(seven, aside);
             // A shared_ptr that is given a deleter calls it even when the pointer is null, so
             // this one serves only to put the file back when the last copy goes.
             return std::shared_ptr<void>(nullptr, [&](void*) { QFile::rename(aside, seven); });
         },
         E_HANDLE,
         u"The calendar file \"%1\" is not there, or is a folder, so nothing was synchronised."_qs},
        {"a folder in its place",
         [&] {
             QFile::rename(seven, aside);
             QDir().mkpath(seven);
             return std::shared_ptr<void>(nullptr, [&](void*) {
                 // The folder has to go first, as the file cannot take its name back while the
                 // name is in use.
                 QDir().rmdir(seven);
                 QFile::rename(aside, seven);
             });
         },
         E_HANDLE,
         u"The calendar file \"%1\" is not there, or is a folder, so nothing was synchronised."_qs},
        {"the file may not be changed", [&] { return std::make_shared<support::Immutable>(seven); },
         E_ACCESSDENIED,
         u"The calendar file \"%1\" may not be read or changed, so nothing was synchronised. Check "
         u"that it belongs to you and may be written, then synchronise again."_qs},
        {"the disk is full",
         [&] {
             // The folder is small enough to fill at once. The pointer turns into one to void on
             // return but keeps its deleter, so the disk is still unmounted when the trouble ends.
             auto disk = std::make_shared<SmallDisk>(folder, u"64k"_qs);
             EXPECT_TRUE(disk->made());
             disk->fill();
             return disk;
         },
         std::int32_t(0x80070070u),
         u"The disk that holds the calendar \"%1\" is full, so the calendar could not be saved and "
         u"stays as it was: make room on the disk. The next synchronisation compares both sides "
         u"again and deletes nothing."_qs},
    };
    int events = 3;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The count goes up before each row: 4, 5, 6, 7. Each row thus brings exactly one event
        // that the other calendar has not seen, and the failing run really has something to write.
        support::writeFile(vista, eventsCalendar(++events));
        const QByteArray vistaBytes = support::readFile(vista);
        {
            // The trouble lasts for this block, so it is over before the files are read and the
            // next run starts.
            const std::shared_ptr<void> trouble = row.trouble();
            EXPECT_EQ(synchronise(), row.result);
        }
        EXPECT_EQ(support::readFile(vista), vistaBytes);
        const auto failure = std::ranges::find(m_sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, m_sink->log.end());
        // The window shows the text whole: it names the file by its name, and the log keeps
        // where it lies on the last line of the entry's second text.
        EXPECT_EQ(failure->text.toStdString(), row.told.arg(u"seven.ics"_qs).toStdString());
        EXPECT_EQ(failure->text2.split(u'\n').last(), seven);
        // The record carries the same code as the run returned, so the log and the caller tell of
        // one failure.
        EXPECT_EQ(failure->numbers[2], row.result);

        // The next run carries what waited.
        ASSERT_EQ(synchronise(), 0);
        // Numbering starts at 0, so a calendar of 4 events ends with Event 3: the last one is the
        // event that had to wait.
        EXPECT_TRUE(
            support::readFile(seven).contains("SUMMARY:Event " + QByteArray::number(events - 1)));
    }
}

/// A calendar file that lost what it held reads as no calendar: the run fails naming the file and
/// why before either side is written, and the run after the file is put back changes nothing.
TEST_F(WholeRun, ACalendarFileEmptiedCutOrOfAnotherFormatFailsTheRunNamingItAndDeletesNothing)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista =
        support::writeFile(support::scratchPath(u"vista.ics"_qs), eventsCalendar(19));
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(synchronise(), 0);
    const QByteArray vistaBytes = support::readFile(vista);
    const QByteArray sevenBytes = support::readFile(seven);
    // Bytes from a fixed formula, 13 for the first and 151 for the second, so that a failure can
    // be repeated. They look random to a reader but are the same in every run.
    QByteArray noise(4096, 0);
    for (int n = 0; n < noise.size(); ++n)
        noise[n] = char((n * 7919 + 13) % 251);
    const QByteArray versionOne = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                                  "BEGIN:VEVENT\r\nSUMMARY:Old\r\nDTSTART:20240301T090000\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // Each row has its own wording, so the test also checks that the reasons are told apart. The
    // row for version 3.0 differs from the one for 1.0 in the version line alone.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString told;
    } cases[] = {
        {"empty", {}, u"The calendar file \"seven.ics\" is empty"_qs},
        {"vCalendar 1.0", versionOne,
         u"The calendar file \"seven.ics\" holds vCalendar 1.0, not iCalendar"_qs},
        {"version 3.0", QByteArray(versionOne).replace("VERSION:1.0", "VERSION:3.0"),
         u"The calendar file \"seven.ics\" holds a calendar of version 3.0, not iCalendar 2.0"_qs},
        {"random bytes", noise, u"The calendar file \"seven.ics\" is damaged or cut short"_qs},
        {"cut short", sevenBytes.left(sevenBytes.size() / 2),
         u"The calendar file \"seven.ics\" is damaged or cut short"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        support::writeFile(seven, row.bytes);
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(support::readFile(vista), vistaBytes);
        EXPECT_EQ(support::readFile(seven), row.bytes);
        const auto failure = std::ranges::find(m_sink->log, kLogWrn, &LogRecord::type);
        ASSERT_NE(failure, m_sink->log.end());
        EXPECT_TRUE(failure->text.startsWith(row.told)) << failure->text.toStdString();
        EXPECT_EQ(failure->text2.split(u'\n').last(), seven);

        // The good file returns after each row. The run on it must change neither side, so the
        // failed run has not noted anything as deleted.
        support::writeFile(seven, sevenBytes);
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(support::readFile(vista), vistaBytes);
        EXPECT_EQ(support::readFile(seven), sevenBytes);
    }

    // A calendar that its user emptied is a change like any other: its entries go.
    support::writeFile(seven, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0);
    // A calendar with its frame and version but no entries is valid, and its entries count as
    // deleted. The file of no bytes at all in the first row is an error instead, and this is where
    // the line between the two runs.
    EXPECT_FALSE(support::readFile(vista).contains("BEGIN:VEVENT"));
}

namespace {

// Replaces every place where the text is found. The check is there because a replacement that
// finds nothing would leave the text as it was, and the test would go on without the change that
// it depends on.
QByteArray withLine(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    EXPECT_TRUE(text.contains(from)) << text.constData();
    return text.replace(from, to);
}

} // namespace

/// The other side answers the write of a changed summary with an end that its next read does
/// not give. The run after takes the end for that side's change and sends the calendar the end
/// that it holds already: the calendar's file stays as it was, and the run counts no change.
TEST_F(WholeRun, AnEndThatTheCalendarHeldAlreadyLeavesItsFileAloneAndCountsNoChange)
{
    const support::PcZone berlin("Europe/Berlin");
    const QString vista = support::writeFile(support::scratchPath(u"vista.ics"_qs), kNewCalendar);
    const QString card = m_cards + u"/club.vcf"_qs;
    support::writeFile(card, "BEGIN:VEVENT\r\nUID:club\r\nDTSTART:20270105T190000\r\n"
                             "DTEND:20270105T210000\r\nSUMMARY:Book club\r\nEND:VEVENT\r\n");
    // Keeps appointments only and puts the card engine on node 1, so the event lies in the cards'
    // folder as a file of its own. That engine can be scripted, which the altered answer below
    // needs.
    useCalendars(vista, support::scratchPath(u"unused.ics"_qs), [](CSynchSetup& setup) {
        for (int type = kEvents; type <= kToDos; ++type)
            setup.SetDataTypeEnabled(type, 0);
        setup.SetApplicationKey(1, kAppointments, u"MEMB"_qs);
    });
    ASSERT_EQ(synchronise(), 0);
    support::writeFile(vista, withLine(support::readFile(vista), "SUMMARY:Book club\r\n",
                                       "SUMMARY:Book club at Nora's\r\n"));

    auto engines = createComponent(synchtest::kTestEnginesClass).as<synchtest::ITestEngines>();
    ASSERT_TRUE(engines);
    synchtest::EngineScript& cards = engines->script(u"MEMB"_qs);
    // When the run writes to the card engine, the stored end moves from 21:00 to 19:30. What the
    // engine then holds differs from what it was sent, as if that side had rounded or cut the
    // time.
    cards.onCall = [&cards](const synchtest::EngineCall& call) {
        if (call.member == u"WriteSource"_qs)
            cards.store[u"club"_qs].replaceInStrings(u"DTEND:20270105T210000"_qs,
                                                     u"DTEND:20270105T193000"_qs);
    };
    ASSERT_EQ(synchronise(), 0);
    // The hook is taken out at once, or it would alter the writes of later runs as well.
    cards.onCall = {};
    // The end goes back to 21:00 in the file. The check inside withLine also proves that the hook
    // did its work, since 19:30 has to be there to be replaced.
    support::writeFile(
        card, withLine(support::readFile(card), "DTEND:20270105T193000", "DTEND:20270105T210000"));

    const QByteArray written = support::readFile(vista);
    // Taken right before the run. That run sees the end go from 19:30 to 21:00 on the cards' side,
    // while the calendar has held 21:00 all along, so there is nothing to write or count.
    const support::FileStamps stamps = support::fileStamps({vista});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(std::ranges::count(m_sink->log, kLogMod, &LogRecord::type), 0);
    EXPECT_EQ(support::readFile(vista), written);
    EXPECT_EQ(support::fileStamps({vista}), stamps);

    // Once more, to show that the run before has settled the end and does not leave it to come up
    // each time.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(std::ranges::count(m_sink->log, kLogMod, &LogRecord::type), 0);
    EXPECT_EQ(support::fileStamps({vista}), stamps);
}

/// Each event's summary and the moment that its alarm rings, as a calendar reads the TRIGGER
/// (read by python3-icalendar): days and weeks on the clock of the start's zone, hours, minutes
/// and seconds in real time; one line each, sorted.
QByteArray alarmMoments(const QString& path)
{
    // The reader's own durations are Python's, which hold no nominal days: a lead is read from
    // the text of its TRIGGER.
    const Finished read = runPython(
        u"import datetime, re, sys, zoneinfo, icalendar\n"
        "from icalendar.parser import Contentlines\n"
        "UTC = datetime.timezone.utc\n"
        "ZONE = zoneinfo.ZoneInfo('Europe/Berlin')\n"
        "PARTS = re.compile(\n"
        "    r'([-+]?)P(?:(\\d+)W)?(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$')\n"
        "def ring(start, trigger, text):\n"
        "    if not isinstance(trigger, datetime.timedelta):\n"
        "        return trigger.astimezone(UTC)\n"
        "    sign, weeks, days, hours, minutes, seconds = PARTS.match(text).groups()\n"
        "    sign = -1 if sign == '-' else 1\n"
        "    count = lambda part: int(part or 0)\n"
        "    nominal = datetime.timedelta(days=sign * (7 * count(weeks) + count(days)))\n"
        "    exact = datetime.timedelta(\n"
        "        seconds=sign * (3600 * count(hours) + 60 * count(minutes) + count(seconds)))\n"
        "    return (start.astimezone(ZONE) + nominal).astimezone(UTC) + exact\n"
        "text = open(sys.argv[1], 'rb').read()\n"
        "leads, summary = {}, None\n"
        "for line in Contentlines.from_ical(text.decode()):\n"
        "    if line:\n"
        "        name, params, value = line.parts()\n"
        "        if name == 'SUMMARY':\n"
        "            summary = value\n"
        "        elif name == 'TRIGGER':\n"
        "            leads[summary] = value\n"
        "lines = []\n"
        "for event in icalendar.Calendar.from_ical(text).walk('VEVENT'):\n"
        "    summary = str(event['SUMMARY'])\n"
        "    for alarm in event.walk('VALARM'):\n"
        "        moment = ring(event.decoded('DTSTART'), alarm.decoded('TRIGGER'), "
        "leads[summary])\n"
        "        lines.append('%s|%s' % (summary, moment.strftime('%Y%m%dT%H%M%SZ')))\n"
        "print('\\n'.join(sorted(lines)))\n"_qs,
        {path});
    // The leads are gathered by title, so the calendars read here need a different title for each
    // event, a SUMMARY that stands before its alarm, and one alarm in each event.
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return read.output;
}

TEST_F(WholeRun,
       AnAlarmAcrossAChangeOfTheClockRingsAtItsMomentInTheOtherCalendarAndAnOldLeadIsNoChange)
{
    const support::PcZone berlin("Europe/Berlin");
    // The title serves as UID too, and start and end are the same moment, as only the alarm
    // matters here.
    const auto event = [](const char* summary, const char* start, const char* trigger) {
        return QByteArray("BEGIN:VEVENT\r\nUID:") + summary + "\r\nSUMMARY:" + summary
               + "\r\nDTSTART:" + start + "\r\nDTEND:" + start
               + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:" + trigger
               + "\r\nEND:VALARM\r\nEND:VEVENT\r\n";
    };
    // On the morning that the clock goes forward, a day on the clock before 04:00 is 23 hours,
    // and 24 hours before is 03:00 of the day before.
    const QByteArray events =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + event("Day before", "20270328T020000Z", "-P1D")
        + event("Hours before", "20270328T020000Z", "-PT24H")
        + event("Two hours before", "20270328T020000Z", "-PT120M")
        + event("Winter", "20270110T090000Z", "-PT1440M") + "END:VCALENDAR\r\n";
    const QString vista = support::writeFile(support::scratchPath(u"vista.ics"_qs), events);
    const QString seven = support::writeFile(support::scratchPath(u"seven.ics"_qs), kNewCalendar);
    useCalendars(vista, seven);
    ASSERT_EQ(synchronise(), 0);
    // 02:00 UTC on 28 March is 04:00 in Berlin. A day earlier on the clock is 04:00 on the 27th,
    // still winter time and so 03:00 UTC, while 24 real hours earlier is 02:00 UTC. The two leads
    // ring an hour apart, and a conversion that took one for the other would show here.
    EXPECT_EQ(alarmMoments(vista), "Day before|20270327T030000Z\n"
                                   "Hours before|20270327T020000Z\n"
                                   "Two hours before|20270328T000000Z\n"
                                   "Winter|20270109T090000Z\n");
    EXPECT_EQ(alarmMoments(seven), alarmMoments(vista));

    // A one-day lead that an earlier run wrote in minutes holds the same moment off the days
    // that the clock changes: neither calendar takes it for a change.
    const QByteArray written = support::readFile(seven);
    ASSERT_TRUE(written.contains("TRIGGER;VALUE=DURATION:-P1D"));
    // Finds the bounds of the one winter event. "Day before" has a lead of -P1D too, and there
    // 1440 minutes would be a different moment by an hour, so the replacement must not reach it.
    const qsizetype winter = written.indexOf("SUMMARY:Winter");
    const qsizetype begins = written.lastIndexOf("BEGIN:VEVENT", winter);
    const qsizetype ends = written.indexOf("END:VEVENT", winter);
    ASSERT_TRUE(begins >= 0 && ends > winter);
    const QByteArray stored = written.mid(begins, ends - begins);
    QByteArray earlier = written;
    earlier.replace(begins, stored.size(), withLine(stored, "-P1D", "-PT1440M"));
    support::writeFile(seven, earlier);
    // Taken after the edit, so the edit itself does not count: equal stamps mean that the run has
    // written neither calendar.
    const support::FileStamps stamps = support::fileStamps({vista, seven});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(std::ranges::count(m_sink->log, kLogMod, &LogRecord::type), 0);
    EXPECT_EQ(support::fileStamps({vista, seven}), stamps);
}
