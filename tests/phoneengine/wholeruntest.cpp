// Whole runs of the synchronizer between the phone engine on node 0 and the Windows Contacts and
// Calendar engine on node 1, over a virtual phone and the test's own Contacts folder and
// calendar file.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/mountnamespace.h"
#include "support/phone/virtualphone.h"
#include "support/phone/wholerun/afresh.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "syncapi/logtypes.h"

#include "virtualphone/core/phonestore.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncapi/logtypes.h"
#include "syncapi/synch2.h"
#include "syncapi/synchu.h"

#include "phone/api/phoneservers.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/folders.h"
#include "platform/storage/stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>

#include <signal.h>

using namespace platform;
using namespace support;
using namespace syncmodel;

namespace {

/// A warning of a run about one of its to-dos: the phone's seeded calendar holds series that it
/// cannot give the PC, which each first run names too.
bool namesAToDo(const LogRecord& record)
{
    // A title starts with a line for the side and the kind of item and ends with a line that names
    // the item, so the first line is enough to pick the to-dos out.
    return record.type == kLogWrn && record.title.startsWith(u"Phone To-do\n"_qs);
}

/// The phone's setting that its configuration gives: the PC reads and writes its reminders.
constexpr std::uint16_t kUseReminders = 0x1000;
// This name and the next one hide the data types of the same names in syncmodel. Where a test
// means the type, it has to write syncmodel::kContacts, or kEvents_ in the fixture.
constexpr int kContacts = 300;
constexpr int kEvents = 300;

/// Once with the calendar server (options 0) and once with the calendar item server (0x11E0).
class PhoneWholeRun : public ::testing::TestWithParam<std::uint16_t>
{
protected:
    // Prepares both sides and the partnership between them. The phone is seeded and the PC starts
    // empty; then one ISynchU session fills three setups, the common one at -1 and one for each
    // node at 0 and 1, and stores them together. The runs later open the profile anew and see only
    // what was stored here.
    void SetUp() override
    {
        device.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        device.seed(kContacts, 0, kEvents);
        device.select();
        QDir().mkpath(contactsFolder());
        // A calendar without entries, but a complete one: the first run has to read the file
        // before it can add to it, and a file that cannot be parsed fails the run.
        calendar = support::writeFile(support::scratchPath(u"pc.ics"_qs),
                                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
        profile = support::scratchPath(u"profile.qsf"_qs);
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        // Each type is switched on once and gets an engine for both nodes, the phone's for node 0
        // and the PC's for node 1.
        for (const int type : {int(kAppointments), int(kEvents_), int(kAnniversaries), int(kToDos),
                               int(syncmodel::kContacts)}) {
            setup.SetDataTypeEnabled(type, 1);
            setup.SetApplicationKey(0, type, u"DRAVEK"_qs);
            setup.SetApplicationKey(1, type, u"VISTAPIM"_qs);
        }
        // Far more than the 600 seeded items, so no test is asked about deletions unless it lowers
        // the threshold itself.
        setup.SetDeleteThreshold(30000);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phoneLimits;
        phoneLimits.ModifyDataOptions(GetParam() | kUseReminders, 0);
        CVistaPIMSetup pim;
        pim.SetCalendarName(calendar);
        const QByteArray own[] = {support::setupBytes(phoneLimits), support::setupBytes(pim)};
        // Each node has a stream of its own for the settings of its engine. The position is put
        // back to the start so that the new bytes replace the stored ones and are not appended to
        // them.
        for (int node = 0; node < 2; ++node) {
            IStream* stream =
                ComponentPtr<IComponent>(synch->ReadSetup(std::int16_t(node))).as<IStream>().get();
            ASSERT_TRUE(stream);
            stream->seek(0, SeekOrigin::Start);
            stream->write(own[node].constData(), std::uint32_t(own[node].size()));
        }
        // The changes above are made in the streams that ReadSetup hands out; this call writes
        // them to the profile, so it has to come after all of them and before Term.
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// A whole run; `choices` answer the questions that it asks by `Query`.
    std::int32_t synchronise(std::deque<std::int32_t> choices = {})
    {
        // Each run gets a new synchronizer and a new sink, so what a test reads from the sink
        // afterwards speaks of the last run alone. The result of the run is returned and not
        // checked, since several tests expect it to fail.
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynch2"_qs).as<ISynch2>();
        EXPECT_TRUE(synch);
        sink = ComponentPtr<RecordingSink>(new RecordingSink);
        sink->choices = std::move(choices);
        EXPECT_EQ(synch->Init2(profile, 0, nullptr), 0);
        const std::int32_t result = synch->Synchronise2(0, sink.get());
        synch->Term2();
        return result;
    }

    /// Stores the partnership's setup as `change` leaves it.
    void changeSetup(const std::function<void(CSynchSetup&)>& change) const
    {
        // Loads the stored setup first and saves it back whole, so that `change` alters only what
        // it touches. An assertion here leaves just this function; a caller that must stop as well
        // wraps the call in ASSERT_NO_FATAL_FAILURE.
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        change(setup);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// More deletions of one run than this ask the user first.
    void setDeleteThreshold(std::int16_t threshold) const
    {
        changeSetup([threshold](CSynchSetup& setup) { setup.SetDeleteThreshold(threshold); });
    }

    /// The preparation switches of both sides, as a partnership sets them for the phone.
    void setRunFlags(std::uint16_t flags) const
    {
        changeSetup([flags](CSynchSetup& setup) { setup.ModifyRunFlags(-1, flags, 0); });
    }

    /// The next run starts afresh, as after the user reset the partnership.
    void startAfresh() const { support::startAfresh(profile); }

    /// The phone's limits that `phones` sets, in a partnership that an earlier version stored
    /// with the synchronizer's default lengths of the texts by which it pairs items.
    void storeAnEarlierPartnership(const std::function<void(CKavrelSetup&)>& phones) const
    {
        // The position in this list is the kind of text whose length is set, so the order must not
        // change.
        constexpr std::int32_t kEarlierLengths[] = {48, 48, 50, 32, 3000};
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(profile, 0), 0);
        CSynchSetup setup;
        setup.Load(synch->ReadSetup(-1));
        for (int kind = 0; kind < int(std::size(kEarlierLengths)); ++kind)
            setup.SetMaxSize(kind, kEarlierLengths[kind]);
        ASSERT_GE(setup.Save(synch->ReadSetup(-1)), 0);
        CKavrelSetup phoneLimits;
        // The phone's setup is built from nothing and replaces the stored one, so the options that
        // SetUp gave have to be given again here. Without them the test would run with the
        // settings of neither server.
        phoneLimits.ModifyDataOptions(GetParam() | kUseReminders, 0);
        // Applied last, so that the limits of the test win over what was set before.
        phones(phoneLimits);
        const QByteArray limits = support::setupBytes(phoneLimits);
        IStream* stream = ComponentPtr<IComponent>(synch->ReadSetup(0)).as<IStream>().get();
        ASSERT_TRUE(stream);
        stream->seek(0, SeekOrigin::Start);
        stream->write(limits.constData(), std::uint32_t(limits.size()));
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// The last run's warnings that name `property` among what a pair holds differently.
    QStringList warningsNamingAsHeldDifferently(const QString& property) const
    {
        // The captured part is a list such as "N, TEL". It is split and compared name by name,
        // because a search for "N" in the plain text would also match "NOTE".
        static const QRegularExpression kNamed(u"\" holds (.+) differently in "_qs);
        QStringList warnings;
        for (const LogRecord& record : sink->log) {
            const QRegularExpressionMatch named = kNamed.match(record.text);
            if (named.hasMatch() && named.captured(1).split(u", "_qs).contains(property))
                warnings << record.text;
        }
        return warnings;
    }

    /// Starts a whole run in a process of its own and kills it once `midway` holds.
    void killARunWhen(const std::function<bool()>& midway) const
    {
        // The run is a separate process, so SIGKILL gives it no chance to finish or clean up,
        // while the test and its virtual phone go on.
        QProcess killed;
        killed.setProgram(QCoreApplication::applicationDirPath() + u"/synch_run"_qs);
        killed.setArguments({profile});
        killed.start();
        ASSERT_TRUE(killed.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Looks every 2 milliseconds, so that the kill falls soon after the condition becomes
        // true. The wait also ends when the process does, or after five minutes.
        while (!midway() && waited.elapsed() < 300000 && killed.state() == QProcess::Running)
            QThread::msleep(2);
        // A run that is already over was not interrupted, and the checks that follow would then
        // prove nothing about a kill.
        ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it could be killed";
        ::kill(pid_t(killed.processId()), SIGKILL);
        // Waits until the process is really gone, so that nothing more is written while the caller
        // looks at the two sides.
        killed.waitForFinished();
    }

    /// Both sides read whole: the Contacts folder by vcontacts, the calendar file, unless it is
    /// still the empty one that the run started from, by python3-icalendar and the phone by its
    /// own dump.
    void expectBothSidesWhole() const
    {
        // The tool reads the whole folder and reports a file that it cannot read inside its
        // output, so the exit code alone is not enough and the text is searched for an error as
        // well. Only the first 2000 bytes are shown on failure.
        const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
        ASSERT_EQ(dump.exitCode, 0);
        EXPECT_FALSE(dump.output.contains("\"error\"")) << dump.output.left(2000).constData();
        // Called for the check inside it, that Python could parse the file; the summaries
        // themselves are not used.
        if (!support::readFile(calendar).isEmpty())
            icsSummaries();
        EXPECT_FALSE(device.dump(u"contacts"_qs).isEmpty());
        EXPECT_FALSE(device.dump(u"calendar"_qs).isEmpty());
    }

    /// Each contact and calendar entry of the phone is on the PC once, and no more are there.
    void expectEachRecordOnce() const
    {
        // Contacts are counted on both sides and must be distinct on the phone. Calendar entries
        // are compared as sorted lists of subjects, in which an entry that came twice or not at
        // all changes the list.
        const QJsonArray phoneContacts = device.dump(u"contacts"_qs);
        EXPECT_EQ(contactFiles().size(), std::size_t(phoneContacts.size()));
        QStringList contents;
        for (const QJsonValue contact : phoneContacts) {
            const QJsonArray fields = contact[u"fields"_qs].toArray();
            contents << contact[u"name"_qs].toString()
                            + QString::fromUtf8(QJsonDocument(fields).toJson());
        }
        // A set drops equal entries, so equal sizes mean that no two contacts agree in both name
        // and fields. The fields are part of the text because two people may share a name.
        EXPECT_EQ(QSet<QString>(contents.begin(), contents.end()).size(), contents.size());
        const QJsonArray phoneCalendar = device.dump(u"calendar"_qs);
        QStringList subjects;
        for (const QJsonValue entry : phoneCalendar)
            subjects << entry[u"subject"_qs].toString();
        subjects.sort();
        EXPECT_EQ(icsSummaries(), subjects);
    }

    static QString contactsFolder() { return knownFolder(Folder::Contacts); }

    // Gives each file's name with its bytes, so that comparing two results notices a file that was
    // added, removed, renamed or rewritten. Subfolders are not entered.
    static std::map<QString, QByteArray> contactFiles()
    {
        std::map<QString, QByteArray> found;
        QDirIterator walk(contactsFolder(), {u"*.contact"_qs}, QDir::Files);
        while (walk.hasNext()) {
            const QString path = walk.next();
            found[QFileInfo(path).fileName()] = support::readFile(path);
        }
        return found;
    }

    /// The summaries of the calendar file's events, as python3-icalendar reads them, sorted.
    QStringList icsSummaries() const
    {
        // Python reads the file independently of the synchronizer's own reader. Only VEVENT
        // components are listed, so to-dos are left out, and an event without a summary appears as
        // "None".
        const Finished finished = runPython(u"import sys, icalendar\n"
                                            "cal = icalendar.Calendar.from_ical(open(sys.argv[1], "
                                            "'rb').read())\n"
                                            "print('\\n'.join(sorted(str(e.get('SUMMARY')) for e "
                                            "in cal.walk('VEVENT'))))\n"_qs,
                                            {calendar});
        EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
        return QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts);
    }

    // The data type under a name of its own, since kEvents means the number of seeded events in
    // this namespace.
    static constexpr int kEvents_ = syncmodel::kEvents;
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    QString calendar;
    QString profile;
    // Null until the first call of synchronise, and replaced by each further one.
    ComponentPtr<RecordingSink> sink;
};

/// The names of a store's contacts, sorted, and all their e-mail addresses; from the phone's dump
/// the names as the phone shows them (given and family name).
struct StoredContacts
{
    // Collects the given and family name of each contact from its list of fields. An empty array
    // gives an empty object, which pcContacts and xmlContacts start from and fill themselves.
    explicit StoredContacts(const QJsonArray& contacts)
    {
        constexpr int kNameField = 1;
        constexpr int kEmailField = 3;
        constexpr int kGivenName = 2;
        constexpr int kFamilyName = 4;
        for (const QJsonValue contact : contacts) {
            QString given, family;
            for (const QJsonValue field : contact[u"fields"_qs].toArray()) {
                const int category = field[u"category"_qs].toInt();
                const int subType = field[u"subType"_qs].toInt();
                const QString value = field[u"value"_qs].toString();
                if (category == kNameField && subType == kGivenName)
                    given = value;
                else if (category == kNameField && subType == kFamilyName)
                    family = value;
                else if (category == kEmailField && value.contains(u'@'))
                    emails << value;
            }
            // Trimming removes the blank that would stay before or after the name when one of its
            // halves is missing. Each contact adds one name, even an empty one, so the number of
            // names is the number of contacts.
            names << (given + u' ' + family).trimmed();
        }
        names.sort();
    }

    QStringList names;
    QStringList emails;
};

/// The formatted names of the Contacts folder's dump, sorted, and all their e-mail addresses.
StoredContacts pcContacts(const QByteArray& dump)
{
    StoredContacts found{QJsonArray()};
    for (const QJsonValue contact : QJsonDocument::fromJson(dump).array()) {
        const QJsonObject values = contact[u"values"_qs].toObject();
        for (auto value = values.begin(); value != values.end(); ++value) {
            // The keys look like EmailAddressCollection/EmailAddress[2]/Address. Both ends are
            // compared, so each address counts whatever its index, and other values of the same
            // collection do not.
            if (value.key().startsWith(u"EmailAddressCollection/"_qs)
                && value.key().endsWith(u"/Address"_qs))
                found.emails << value.value().toString();
        }
        // A contact without this value adds an empty name, which makes the comparison with the
        // phone fail instead of hiding the contact.
        found.names << values[u"NameCollection/Name[1]/FormattedName"_qs].toString();
    }
    found.names.sort();
    return found;
}

/// The formatted names and e-mail addresses of the Contacts folder's files as Python's XML
/// reader finds them, independently of the store's own reader.
StoredContacts xmlContacts(const QString& folder)
{
    // The XML namespace is taken from the root element of each file, so the prefix that the file
    // uses for it does not matter. A missing name is printed as an empty text to keep one name for
    // each contact.
    const Finished finished = runPython(
        u"import sys, os, json, xml.etree.ElementTree as tree\n"
        "names, emails = [], []\n"
        "for name in os.listdir(sys.argv[1]):\n"
        "    if not name.endswith('.contact'):\n"
        "        continue\n"
        "    root = tree.parse(os.path.join(sys.argv[1], name)).getroot()\n"
        "    space = root.tag[:root.tag.index('}') + 1]\n"
        "    names.append(root.findtext(f'{space}NameCollection/{space}Name/{space}FormattedName')"
        " or '')\n"
        "    emails += [e.text for e in root.iter(f'{space}Address') if e.text]\n"
        "print(json.dumps({'names': names, 'emails': emails}))\n"_qs,
        {folder});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    const QJsonObject read = QJsonDocument::fromJson(finished.output).object();
    StoredContacts found{QJsonArray()};
    for (const QJsonValue name : read[u"names"_qs].toArray())
        found.names << name.toString();
    for (const QJsonValue address : read[u"emails"_qs].toArray())
        found.emails << address.toString();
    found.names.sort();
    return found;
}

/// The phone's reminders, which only the calendar item server holds.
int remindersOf(const QJsonArray& calendar)
{
    constexpr int kPhoneReminder = 5;
    // Counts in the phone's dump, which shows the reminders whichever server the run used.
    return int(std::count_if(calendar.begin(), calendar.end(), [](const QJsonValue& entry) {
        return entry[u"type"_qs].toInt() == kPhoneReminder;
    }));
}

// The first run fills the empty PC and is checked by two readers, the contacts tool and plain XML.
// The second run must find both sides equal and leave every byte of them alone; a property that
// did not survive the way there and back would show up as a rewrite.
TEST_P(PhoneWholeRun, ThePhonesContactsAndCalendarReachThePcAndASecondRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0);
    const auto contacts = contactFiles();
    EXPECT_EQ(int(contacts.size()), kContacts);
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_FALSE(dump.output.contains("\"error\""));
    // Every phone contact is on the PC by its name, with addresses that the phone holds.
    const StoredContacts onPhone(device.dump(u"contacts"_qs));
    const StoredContacts onPc = pcContacts(dump.output);
    // Both lists are sorted when they are built, so this compares the names without regard to the
    // order in which the two stores list them.
    EXPECT_EQ(onPc.names, onPhone.names);
    EXPECT_FALSE(onPc.emails.isEmpty());
    const StoredContacts readByXml = xmlContacts(contactsFolder());
    EXPECT_EQ(readByXml.names, onPhone.names);
    // Compared as sets, since the two readers visit files and addresses in different orders.
    EXPECT_EQ(QSet<QString>(readByXml.emails.begin(), readByXml.emails.end()),
              QSet<QString>(onPc.emails.begin(), onPc.emails.end()));
    // Checked in one direction only: an address on the PC must come from the phone, but the PC
    // need not have all of them.
    for (const QString& address : onPc.emails)
        EXPECT_TRUE(onPhone.emails.contains(address)) << address.toStdString();
    const QJsonArray phoneCalendar = device.dump(u"calendar"_qs);
    const QStringList summaries = icsSummaries();
    // The phone's reminders are among them, beside the calendar server's entries.
    EXPECT_GT(remindersOf(phoneCalendar), 0);
    QStringList subjects;
    for (const QJsonValue entry : phoneCalendar)
        subjects << entry[u"subject"_qs].toString();
    subjects.sort();
    EXPECT_EQ(summaries, subjects);
    EXPECT_GT(summaries.size(), 0);

    // The raw output of the dump is compared here, so a change in any field or in the order
    // counts, not just in the names.
    const QByteArray phoneBefore =
        device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    const QByteArray calendarBefore = support::readFile(calendar);
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles(), contacts);
    EXPECT_EQ(support::readFile(calendar), calendarBefore);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs}),
              phoneBefore);
}

// An unreadable phone must not look like an empty one, because a run that took it for empty would
// delete 300 contacts on the PC. The first run is needed so that there is something to lose.
TEST_P(PhoneWholeRun, APhoneThatCannotBeReadFailsTheRunAndDeletesNothingOnThePc)
{
    ASSERT_EQ(synchronise(), 0);
    const auto contacts = contactFiles();
    const QByteArray calendarBefore = support::readFile(calendar);
    ASSERT_EQ(int(contacts.size()), kContacts);

    // Given without a count, this fault lasts until clearFaults, so further attempts within the
    // run fail as well.
    device.failCall(u"PhoneContactServer::counts"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE);
    EXPECT_NE(synchronise(), 0);
    // The phone answered: the failure says that it did not do what it was asked, not that it
    // could not be reached.
    const auto failure = std::ranges::find(sink->log, kLogWrn, &LogRecord::type);
    // The first warning in the log is the one looked at. Its presence is asserted because the next
    // line reads through the iterator.
    ASSERT_NE(failure, sink->log.end());
    EXPECT_TRUE(failure->text.startsWith(
        u"The phone did not carry out what the synchronisation asked of it."_qs))
        << failure->text.toStdString();
    EXPECT_EQ(contactFiles(), contacts);
    EXPECT_EQ(support::readFile(calendar), calendarBefore);

    device.clearFaults();
    ASSERT_EQ(synchronise(), 0);
    // The failed run left nothing behind that the next one would have to make good: after the
    // fault is gone the PC's files are still the same bytes.
    EXPECT_EQ(contactFiles(), contacts);
}

// The choice to cancel at the question about many deletions ends the run before anything is
// saved: the next run finds the PC's deletions again and asks again, and the phone keeps every
// contact until the user lets it delete them.
TEST_P(PhoneWholeRun, DeletionsLeftAtACancelledQuestionAreAskedAboutAgainAndNeverBroughtBack)
{
    // The two choices differ only in their last digit: 2 lets the deletions go through and 3
    // cancels the run.
    constexpr int kDeleted = 40;
    constexpr std::int32_t kCancelChoice = (1 << 16) | 3;
    constexpr std::int32_t kDeleteChoice = (1 << 16) | 2;
    ASSERT_EQ(synchronise(), 0);
    // Set to 20 after the first run, so that the 40 deletions exceed it and the question comes.
    // With the 30000 of SetUp they would go through without one.
    setDeleteThreshold(kDeleted / 2);
    const auto contacts = contactFiles();
    ASSERT_EQ(int(contacts.size()), kContacts);
    int removed = 0;
    // Goes over the map taken before, which does not change while the files are removed from the
    // folder.
    for (auto file = contacts.begin(); removed < kDeleted; ++file, ++removed)
        ASSERT_TRUE(QFile::remove(contactsFolder() + u'/' + file->first));

    // Two cancelled runs in a row: the second shows that the first did not record the deletions as
    // dealt with. After each the PC has 260 contacts and the phone still 300.
    for (int cancelled = 1; cancelled <= 2; ++cancelled) {
        SCOPED_TRACE(cancelled);
        // The cast is needed because the hexadecimal literal is too large for a signed 32-bit
        // number and would otherwise be compared as an unsigned one.
        EXPECT_EQ(synchronise({kCancelChoice}), std::int32_t(0x80004004));
        EXPECT_EQ(sink->count(u"Query"_qs), 1) << "the question was not asked";
        EXPECT_EQ(int(contactFiles().size()), kContacts - kDeleted) << "deletions came back";
        EXPECT_EQ(int(device.dump(u"contacts"_qs).size()), kContacts);
    }
    // Choice 2 asks to confirm; the sink's answer is yes.
    ASSERT_EQ(synchronise({kDeleteChoice}), 0);
    EXPECT_EQ(sink->count(u"Query"_qs), 1);
    EXPECT_EQ(int(contactFiles().size()), kContacts - kDeleted);
    EXPECT_EQ(int(device.dump(u"contacts"_qs).size()), kContacts - kDeleted);
}

// A damaged store must stop the run before anything is concluded from it. The first run gives both
// sides their content, so a damaged file taken for a short or empty one would show as deletions on
// the phone.
TEST_P(PhoneWholeRun, ADamagedCalendarFileOrContactFailsTheRunAndChangesNeitherSide)
{
    ASSERT_EQ(synchronise(), 0);
    const QByteArray phoneBefore =
        device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    const QByteArray calendarBytes = support::readFile(calendar);
    // Two kinds of damage: a calendar that breaks off in the middle, and a well-formed text that
    // is no calendar. In both cases the file must also stay as it is, so that its user can still
    // repair it.
    for (const QByteArray& damaged : {calendarBytes.left(calendarBytes.size() / 2),
                                      QByteArray("BEGIN:VCARD\r\nN:x\r\nEND:VCARD\r\n")}) {
        support::writeFile(calendar, damaged);
        // Failures are negative results, so this also tells a failed run from one that ended with
        // some other non-zero value.
        EXPECT_LT(synchronise(), 0);
        EXPECT_EQ(support::readFile(calendar), damaged);
        EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs})
                      + device.run(u"dump"_qs, {u"calendar"_qs}),
                  phoneBefore);
    }
    // The calendar is made good again first, so that the next failure can only come from the
    // contact.
    support::writeFile(calendar, calendarBytes);
    const QString broken = contactsFolder() + u"/Broken.contact"_qs;
    support::writeFile(broken, "<c:contact xmlns:c=\"x\"><c:NameCollection>");
    EXPECT_LT(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs}),
              phoneBefore);
    EXPECT_EQ(support::readFile(calendar), calendarBytes);
}

// The way from the PC to the phone, with contacts that the phone has never seen. What the phone
// makes of them must agree with the PC's files, or the last run would write one side again.
TEST_P(PhoneWholeRun, ThePcsContactsReachThePhoneAndTheNextRunWritesNothing)
{
    ASSERT_EQ(synchronise(), 0);
    constexpr int kAdded = 25;
    const QString added = support::scratchPath(u"added"_qs);
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, added, QString::number(kAdded)}).exitCode, 0);
    // The prefix gives each copy a name that no file in the folder has yet; QFile::copy does not
    // overwrite, so a name in use would mean a contact less.
    for (const QString& name : QDir(added).entryList({u"*.contact"_qs}, QDir::Files))
        QFile::copy(added + u'/' + name, contactsFolder() + u"/New "_qs + name);
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContacts + kAdded);

    // Both snapshots are taken after the run that added the contacts, since that run may write to
    // either side.
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    const auto contacts = contactFiles();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
    EXPECT_EQ(contactFiles(), contacts);
}

/// The family name of a contact of the phone's dump.
QString familyNameOf(const QJsonValue& contact)
{
    constexpr int kNameField = 1;
    constexpr int kFamilyName = 4;
    for (const QJsonValue field : contact[u"fields"_qs].toArray()) {
        if (field[u"category"_qs].toInt() == kNameField
            && field[u"subType"_qs].toInt() == kFamilyName)
            return field[u"value"_qs].toString();
    }
    // A contact without a family name gives an empty text, so callers check the result before they
    // search for it.
    return {};
}

// A contact with only a company has nothing that a run transfers. An existing one must not be
// emptied or deleted on the PC, and a new one must not arrive there as an empty contact; each is
// named in the log instead.
TEST_P(PhoneWholeRun, PhoneContactsThatHoldNothingTheRunCarriesAreKeptOnBothSidesAndNamed)
{
    ASSERT_EQ(synchronise(), 0);
    const auto pcBefore = contactFiles();
    // The phone's user leaves a contact only its company, which no run carries, and makes a new
    // one of a company alone.
    const QJsonValue emptied = device.dump(u"contacts"_qs).at(7);
    // Read before the edit, which leaves the contact no name; the warning is later found by this
    // name, which the PC still has.
    const QString family = familyNameOf(emptied);
    ASSERT_FALSE(family.isEmpty());
    const auto companyCard = [](const QByteArray& company) {
        return "BEGIN:VCARD\r\nVERSION:2.1\r\nORG:" + company + "\r\nEND:VCARD\r\n";
    };
    device.run(u"edit"_qs,
               {emptied[u"uid"_qs].toString(),
                support::writeFile(support::scratchPath(u"acme.vcf"_qs), companyCard("Acme"))});
    device.importData(u".vcf"_qs, companyCard("Globex"));
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    // Makes sure that the phone took both cards, or the runs below would pass without having met
    // such a contact.
    ASSERT_TRUE(phoneBefore.contains("Acme") && phoneBefore.contains("Globex"));

    // Both runs must report the same two contacts, since neither contact is settled by the first.
    // That differs from fields that a phone has no place for, which are named only when they are
    // carried.
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run after the change" : "the run after that");
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(contactFiles(), pcBefore);
        EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
        QStringList warnings;
        for (const LogRecord& record : sink->log) {
            if (record.type == kLogWrn || record.type == kLogWrnUpd)
                warnings << record.text;
            // This kind of warning is filed under a data type. The qualified name is required: the
            // plain kContacts is the number 300 here.
            if (record.type == kLogWrnUpd) {
                EXPECT_EQ(record.numbers[1], syncmodel::kContacts)
                    << "the data type it is filed by";
            }
        }
        ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
        // Filtered twice, so the family name and the statement that the contact was kept must
        // stand in one and the same warning.
        EXPECT_EQ(warnings.filter(family).filter(u"kept as it was"_qs).size(), 1)
            << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.filter(u"not synchronised"_qs).size(), 1)
            << warnings.join(u'\n').toStdString();
    }
}

/// The contact maps of a partnership between Windows Contacts and this phone, as the partnership's
/// settings write them.
void writePartnershipContactMaps(const QString& profile)
{
    // The maps have a stream of their own, -2, beside the common setup at -1. They are written
    // before the first run of the test, so that each run uses the same maps.
    auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    ASSERT_TRUE(synch);
    ASSERT_EQ(synch->Init(profile, 0), 0);
    syncmodel::CMapSetup maps;
    ASSERT_TRUE(quenlo2::WriteContactMaps(
        maps, quenlo2::ContactMapRows(quenlo2::kPimVista, 0, quenlo2::kProtocolPhoneEngine, 0)));
    ASSERT_GE(maps.Save(synch->ReadSetup(-2)), 0);
    ASSERT_EQ(synch->WriteSetup(), 0);
    synch->Term();
}

// A PC contact holds more of a kind than the phone keeps: a second and third e-mail address, a
// home address and web address, a home fax number beside the office's. The phone keeps the
// first e-mail and address, which fill its two texts, and one fax; the run names each kind of the
// rest once, with its count, the two web addresses too, and the PC keeps them all.
TEST_P(PhoneWholeRun, APcContactsValuesThatThePhoneHasNoFieldForAreNamedEachKindOnce)
{
    // Stored before the first run; maps that changed between runs could by themselves make
    // contacts look different.
    writePartnershipContactMaps(profile);
    ASSERT_EQ(synchronise(), 0);
    // Paths and values go into one object and the labels into another, joined by the path without
    // its last part. The labels decide what a value is: both phone numbers are fax numbers only
    // because of theirs.
    const QJsonObject contact{
        {u"values"_qs,
         QJsonObject{
             {u"NameCollection/Name[1]/GivenName"_qs, u"Ada"_qs},
             {u"NameCollection/Name[1]/FamilyName"_qs, u"Fieldwright"_qs},
             {u"NameCollection/Name[1]/FormattedName"_qs, u"Ada Fieldwright"_qs},
             {u"EmailAddressCollection/EmailAddress[1]/Address"_qs, u"ada@example.org"_qs},
             {u"EmailAddressCollection/EmailAddress[2]/Address"_qs, u"ada@example.net"_qs},
             {u"EmailAddressCollection/EmailAddress[3]/Address"_qs, u"ada@example.com"_qs},
             {u"UrlCollection/Url[1]/Value"_qs, u"https://work.example.org/"_qs},
             {u"UrlCollection/Url[2]/Value"_qs, u"https://home.example.org/"_qs},
             {u"PhysicalAddressCollection/PhysicalAddress[1]/Street"_qs, u"1 Mill Lane"_qs},
             {u"PhysicalAddressCollection/PhysicalAddress[2]/Street"_qs, u"2 Orchard Row"_qs},
             {u"PhoneNumberCollection/PhoneNumber[1]/Number"_qs, u"+442079460001"_qs},
             {u"PhoneNumberCollection/PhoneNumber[2]/Number"_qs, u"+442079460002"_qs},
         }},
        {u"labels"_qs,
         QJsonObject{
             {u"UrlCollection/Url[1]"_qs, QJsonArray{u"Business"_qs}},
             {u"UrlCollection/Url[2]"_qs, QJsonArray{u"Personal"_qs}},
             {u"PhysicalAddressCollection/PhysicalAddress[1]"_qs, QJsonArray{u"Business"_qs}},
             {u"PhysicalAddressCollection/PhysicalAddress[2]"_qs, QJsonArray{u"Personal"_qs}},
             {u"PhoneNumberCollection/PhoneNumber[1]"_qs, QJsonArray{u"Business"_qs, u"Fax"_qs}},
             {u"PhoneNumberCollection/PhoneNumber[2]"_qs, QJsonArray{u"Personal"_qs, u"Fax"_qs}},
         }}};
    const QString given =
        support::writeFile(support::scratchPath(u"ada.json"_qs), QJsonDocument(contact).toJson());
    ASSERT_EQ(run(u"vcontacts"_qs, {u"add"_qs, contactsFolder(), given}).exitCode, 0);
    const auto pcBefore = contactFiles();

    ASSERT_EQ(synchronise(), 0);
    // The texts are joined before they are compared, so a second warning for the same contact
    // would fail the check too. Left over are one address, one fax, two of three e-mail addresses
    // and both web addresses, which gives the counts in the text; a kind with a single value has
    // no count.
    QStringList named;
    for (const LogRecord& record : sink->log) {
        if (record.title.endsWith(u"\nAda Fieldwright"_qs))
            named << record.text;
    }
    EXPECT_EQ(named.join(u'\n').toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: ADR, "
              "TEL, EMAIL (2), URL (2).");
    const QByteArray phone = device.run(u"dump"_qs, {u"contacts"_qs});
    for (const char* kept : {"ada@example.org", "1 Mill Lane", "+442079460001"})
        EXPECT_TRUE(phone.contains(kept)) << kept;
    for (const char* left :
         {"ada@example.net", "ada@example.com", "Orchard", "work.example.org", "home.example.org"})
        EXPECT_FALSE(phone.contains(left)) << left;
    // Writing less to the phone must not flow back: the contact files are the same bytes as before
    // the run.
    EXPECT_EQ(contactFiles(), pcBefore);

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
    EXPECT_EQ(contactFiles(), pcBefore);
}

// The phone gives a contact's name as one field, with a blank for the given name that it keeps
// empty, and the PC leaves that empty: the same name, which a run afresh does not name as held
// differently, while a name that the phone's user changes still reaches the PC.
TEST_P(PhoneWholeRun, ARunAfreshNamesNoContactForTheBlankThatThePhoneWritesInItsName)
{
    // Checks that the two ways of writing one name count as equal, and then that a real change of
    // name is not swallowed by the same rule.
    ASSERT_EQ(synchronise(), 0);
    const auto pcBefore = contactFiles();
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    ASSERT_NO_FATAL_FAILURE(startAfresh());
    ASSERT_EQ(synchronise(), 0);
    // Asks for exactly the property N, so a notice about notes does not count here. Up to 300
    // contacts could be named, which is why only the number and the first text are shown.
    const QStringList named = warningsNamingAsHeldDifferently(u"N"_qs);
    EXPECT_TRUE(named.isEmpty()) << named.size() << " warnings, the first:\n"
                                 << named.value(0).toStdString();
    EXPECT_EQ(contactFiles(), pcBefore);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);

    const QJsonValue renamed = device.dump(u"contacts"_qs).at(7);
    // In a card the family name stands first, so N:Whitlow;Alice is the name that the PC shows as
    // "Alice Whitlow".
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Whitlow;Alice\r\nEND:VCARD\r\n";
    device.run(u"edit"_qs, {renamed[u"uid"_qs].toString(),
                            support::writeFile(support::scratchPath(u"renamed.vcf"_qs), card)});
    ASSERT_EQ(synchronise(), 0);
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    ASSERT_EQ(dump.exitCode, 0);
    const StoredContacts onPc = pcContacts(dump.output);
    EXPECT_TRUE(onPc.names.contains(u"Alice Whitlow"_qs));
    // Compares all names and not only the changed one, so a rename that reached a wrong contact
    // would be noticed.
    EXPECT_EQ(onPc.names, StoredContacts(device.dump(u"contacts"_qs)).names);
}

/// Adds a contact of that given and family name and mobile number to the Contacts folder, as its
/// user would.
void addPcContact(const QString& given, const QString& family, const QString& number)
{
    // The contact goes through the contacts tool and not through the engine. The number gets the
    // label of a mobile phone, and the temporary file is named after the family name, so contacts
    // added by one test need different ones.
    const QJsonObject contact{
        {u"labels"_qs,
         QJsonObject{{u"PhoneNumberCollection/PhoneNumber[1]"_qs, QJsonArray{u"Cellular"_qs}}}},
        {u"values"_qs,
         QJsonObject{{u"NameCollection/Name[1]/GivenName"_qs, given},
                     {u"NameCollection/Name[1]/FamilyName"_qs, family},
                     {u"NameCollection/Name[1]/FormattedName"_qs, given + u' ' + family},
                     {u"PhoneNumberCollection/PhoneNumber[1]/Number"_qs, number}}}};
    const QString file = support::writeFile(support::scratchPath(family + u".json"_qs),
                                            QJsonDocument(contact).toJson());
    ASSERT_EQ(run(u"vcontacts"_qs, {u"add"_qs, knownFolder(Folder::Contacts), file}).exitCode, 0);
}

// A KV-40 holds a contact's name to 30 characters. A run afresh pairs the phone's cut name with
// the PC's whole one, in a partnership that an earlier version stored with the default of 50
// too, while two contacts whose names differ only beyond the 30th stay two, told apart by their
// numbers.
TEST_P(PhoneWholeRun, ARunAfreshPairsANameThatThePhoneHoldsCutWithThePcsWholeOne)
{
    // "Bartholomew Maximilian " takes 23 of the 30 characters and leaves 7 for the family name.
    // Quarrington and Quarrinder agree in exactly those, so both arrive on the phone as
    // "Bartholomew Maximilian Quarrin".
    constexpr int kPhonesNameSize = 30;
    ASSERT_NO_FATAL_FAILURE(storeAnEarlierPartnership(
        [](CKavrelSetup& limits) { limits.SetConNameSize(kPhonesNameSize); }));
    ASSERT_NO_FATAL_FAILURE(
        addPcContact(u"Bartholomew Maximilian"_qs, u"Quarrington"_qs, u"+44 7700 900123"_qs));
    ASSERT_NO_FATAL_FAILURE(
        addPcContact(u"Bartholomew Maximilian"_qs, u"Quarrinder"_qs, u"+44 7700 900456"_qs));
    ASSERT_EQ(synchronise(), 0);
    QStringList cutOnPhone;
    for (const QJsonValue contact : device.dump(u"contacts"_qs)) {
        const QString name = contact[u"name"_qs].toString();
        if (name.startsWith(u"Bartholomew"_qs))
            cutOnPhone << name;
    }
    // The two names are equal on the phone, so the numbers are all that a later pairing has to go
    // by.
    EXPECT_EQ(cutOnPhone, QStringList(2, u"Bartholomew Maximilian Quarrin"_qs));
    const auto pcBefore = contactFiles();
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    ASSERT_EQ(pcBefore.size(), std::size_t(kContacts + 2));

    // Without the memory of earlier runs the 302 contacts have to be paired by what they hold. A
    // cut name that did not match would double the contact; one matched to the wrong partner would
    // bring the short name or the other number to the PC.
    ASSERT_NO_FATAL_FAILURE(startAfresh());
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run afresh" : "the run after it");
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(contactFiles(), pcBefore);
        EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
    }
    const Finished dump = run(u"vcontacts"_qs, {u"dump"_qs, contactsFolder()});
    ASSERT_EQ(dump.exitCode, 0);
    // The sorted list has Quarrinder first. Both whole names are still there, so neither was
    // replaced by the phone's short form and neither contact was doubled.
    EXPECT_EQ(pcContacts(dump.output).names.filter(u"Bartholomew Maximilian Quarrin"_qs),
              QStringList({u"Bartholomew Maximilian Quarrinder"_qs,
                           u"Bartholomew Maximilian Quarrington"_qs}));
}

// A KV-40 holds a number to a length of its own. A run afresh pairs the phone's contact, whose
// number it holds cut, with the PC's, whose number is whole.
TEST_P(PhoneWholeRun, ARunAfreshPairsANumberThatThePhoneHoldsCutWithThePcsWholeOne)
{
    // The blanks go before the cut: the number has 22 characters without them, and the phone keeps
    // the first 20, so only the final "12" is lost.
    constexpr int kPhonesNumberSize = 20;
    ASSERT_NO_FATAL_FAILURE(storeAnEarlierPartnership(
        [](CKavrelSetup& limits) { limits.SetConNumberSize(kPhonesNumberSize); }));
    ASSERT_NO_FATAL_FAILURE(
        addPcContact(u"Orla"_qs, u"Longdial"_qs, u"+44 7700 900123 456 789 012"_qs));
    ASSERT_EQ(synchronise(), 0);
    QStringList onPhone;
    for (const QJsonValue contact : device.dump(u"contacts"_qs)) {
        if (!contact[u"name"_qs].toString().contains(u"Longdial"_qs))
            continue;
        // Only values that begin with a plus sign are collected, which leaves the parts of the
        // name out of the list.
        for (const QJsonValue field : contact[u"fields"_qs].toArray()) {
            if (field[u"value"_qs].toString().startsWith(u'+'))
                onPhone << field[u"value"_qs].toString();
        }
    }
    onPhone.sort();
    EXPECT_EQ(onPhone, QStringList({u"+4477009001234567890"_qs}));
    const auto pcBefore = contactFiles();
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});

    ASSERT_NO_FATAL_FAILURE(startAfresh());
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run afresh" : "the run after it");
        ASSERT_EQ(synchronise(), 0);
        // The sizes are compared first because they tell a doubled contact from a rewritten one.
        // The contents are compared inside EXPECT_TRUE, so that a failure prints a short message
        // and not all the contacts.
        EXPECT_EQ(contactFiles().size(), pcBefore.size());
        EXPECT_TRUE(contactFiles() == pcBefore) << "the PC's contacts were written";
        EXPECT_EQ(device.dump(u"contacts"_qs).size(),
                  QJsonDocument::fromJson(phoneBefore).array().size());
        EXPECT_TRUE(device.run(u"dump"_qs, {u"contacts"_qs}) == phoneBefore)
            << "the phone's contacts were written";
    }
}

// A PC user's note on two of the phone's contacts reaches the phone: one that had none, and one
// whose number the phone's user typed longer than the phone takes from the PC, which the phone
// keeps whole since only the note changed.
TEST_P(PhoneWholeRun, APcNoteReachesThePhonesContactsAndLeavesTheirNumbersAsThePhoneHoldsThem)
{
    // The limit is below the long number, which has 54 characters with its blanks and 48 without.
    // Had the run sent the number along with the note, the phone would hold a cut one afterwards.
    constexpr int kPhonesNumberSize = 40;
    ASSERT_NO_FATAL_FAILURE(storeAnEarlierPartnership(
        [](CKavrelSetup& limits) { limits.SetConNumberSize(kPhonesNumberSize); }));
    const QString longNumber = u"+44 7700 900123 1234567890 1234567890 1234567890 12345"_qs;
    device.importData(u"vcf"_qs,
                      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Longnumber;Lena\r\nTEL;CELL:"
                          + longNumber.toUtf8()
                          + "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N:Nonote;Nils\r\nTEL;CELL:+44 7700 900456\r\nEND:VCARD\r\n");
    const auto onThePhone = [this](const QString& name) {
        QStringList values;
        for (const QJsonValue contact : device.dump(u"contacts"_qs)) {
            if (!contact[u"name"_qs].toString().contains(name))
                continue;
            for (const QJsonValue field : contact[u"fields"_qs].toArray())
                values << field[u"value"_qs].toString();
        }
        return values;
    };
    // The phone must have taken the number whole at the import, since the later check compares
    // with this very text.
    ASSERT_TRUE(onThePhone(u"Longnumber"_qs).contains(longNumber));
    ASSERT_EQ(synchronise(), 0);

    const QString note = u"Call after six"_qs;
    for (const auto& [file, card] : contactFiles()) {
        // The card is chosen by its content, because the name of its file is up to the engine that
        // wrote it.
        if (!card.contains("Longnumber") && !card.contains("Nonote"))
            continue;
        QByteArray noted = card;
        // Puts the note in front of the closing tag and leaves the rest of the file alone, so that
        // the note is the only thing that changed on the PC.
        noted.replace("</c:contact>", "<c:Notes>" + note.toUtf8() + "</c:Notes></c:contact>");
        support::writeFile(contactsFolder() + u'/' + file, noted);
    }
    ASSERT_EQ(synchronise(), 0);
    for (const QString& name : {u"Longnumber"_qs, u"Nonote"_qs}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(onThePhone(name).contains(note)) << onThePhone(name).join(u'|').toStdString();
    }
    EXPECT_TRUE(onThePhone(u"Longnumber"_qs).contains(longNumber))
        << onThePhone(u"Longnumber"_qs).join(u'|').toStdString();

    // The number stays longer on the phone than the limit allows. This run shows that the
    // difference is not taken for a change and written to either side.
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    const auto pcBefore = contactFiles();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
    EXPECT_EQ(contactFiles(), pcBefore);
}

// The kill comes as soon as the first contact file appears. What must hold then is that each file
// is either whole or not there, and that the next run recognises those already written instead of
// adding them a second time.
TEST_P(PhoneWholeRun, ARunKilledWhileWritingThePcLeavesBothSidesWholeAndTheNextRunEndsIt)
{
    const QByteArray phoneBefore =
        device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    killARunWhen([] { return !contactFiles().empty(); });
    // Fewer than 300 files show that the kill fell into the writing and not after it.
    EXPECT_LT(contactFiles().size(), std::size_t(kContacts));
    expectBothSidesWhole();
    // The run had so far only read the phone, so the phone's dump must be the same as before.
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs}),
              phoneBefore);

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(contactFiles().size(), std::size_t(kContacts));
    expectEachRecordOnce();
}

// The same in the other direction: 150 new contacts are on their way to the phone when the run is
// killed. Some are then on the phone without the synchronizer having finished with them.
TEST_P(PhoneWholeRun, ARunKilledWhileWritingThePhoneLeavesBothSidesWholeAndTheNextRunEndsIt)
{
    ASSERT_EQ(synchronise(), 0);
    constexpr int kAdded = 150;
    const QString added = support::scratchPath(u"added"_qs);
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, added, QString::number(kAdded)}).exitCode, 0);
    for (const QString& name : QDir(added).entryList({u"*.contact"_qs}, QDir::Files))
        QFile::copy(added + u'/' + name, contactsFolder() + u"/New "_qs + name);
    const auto server =
        createComponent(phone::kPhoneContactServerClass).as<phone::IPhoneContactServer>();
    ASSERT_TRUE(server);
    // The test asks the phone through a server of its own while the run is writing. More than 300
    // contacts in use means that at least one new one has arrived; a failed call counts as not
    // yet.
    killARunWhen([&server] {
        phone::ContactCounts counts;
        return server->counts(counts) == 0 && counts.used > std::uint32_t(kContacts);
    });
    phone::ContactCounts counts;
    ASSERT_EQ(server->counts(counts), 0);
    // Below 450, so some contacts were still to come when the run was killed.
    EXPECT_LT(counts.used, std::uint32_t(kContacts + kAdded));
    expectBothSidesWhole();

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), kContacts + kAdded);
    expectEachRecordOnce();
    // One more run after the repair: it must have nothing left to write, so the interrupted
    // contacts are now known as pairs.
    const QByteArray phoneBefore = device.run(u"dump"_qs, {u"contacts"_qs});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}), phoneBefore);
}

// Two events of the PC, which the phone keeps as the PC's, are changed on the PC, and the phone
// keeps them shorter; the run is killed while the phone stores the second, once the first is on
// the phone and before anything else happens.
TEST_P(PhoneWholeRun, AnEventThePhoneStoredJustBeforeAKillIsKnownAsWrittenInTheNextRun)
{
    // The events are set 3 and 4 days after today, so that their dates do not grow old with the
    // test. Their UIDs share a prefix by which the second script finds them again.
    const Finished added =
        runPython(u"import sys, icalendar, datetime\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "start = datetime.datetime.combine(datetime.date.today(), datetime.time(10, 0),\n"
                  "                                  datetime.timezone.utc)\n"
                  "for day in (3, 4):\n"
                  "    e = icalendar.Event()\n"
                  "    e.add('UID', 'changed-%d' % day)\n"
                  "    e.add('SUMMARY', 'Planning %d' % day)\n"
                  "    e.add('DTSTART', start + datetime.timedelta(days=day))\n"
                  "    e.add('DTEND', start + datetime.timedelta(days=day, hours=1))\n"
                  "    cal.add_component(e)\n"
                  "open(sys.argv[1], 'wb').write(cal.to_ical())\n"_qs,
                  {calendar});
    ASSERT_EQ(added.exitCode, 0) << added.errors.constData();
    ASSERT_EQ(synchronise(), 0);
    // Long enough to be cut on the phone, so the phone's text differs from the PC's after the
    // write. The piece " of the" comes early enough to survive the cut and marks the changed
    // events.
    const QString longer = u" of the regional offices with the board and guests"_qs;
    const Finished changed = runPython(
        u"import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "events = [e for e in cal.walk('VEVENT') if str(e['UID']).startswith('changed-')]\n"
        "for e in events:\n"
        "    e['SUMMARY'] = icalendar.vText(str(e['SUMMARY']) + sys.argv[2])\n"
        "    print(e['SUMMARY'])\n"
        "open(sys.argv[1], 'wb').write(cal.to_ical())\n"_qs,
        {calendar, longer});
    ASSERT_EQ(changed.exitCode, 0) << changed.errors.constData();
    // The script prints the new summaries, and the test later looks for exactly these texts on the
    // PC.
    const QStringList summaries =
        QString::fromUtf8(changed.output).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(summaries.size(), 2);
    const QString storing =
        GetParam() == 0 ? u"PhoneCalendarServer::store"_qs : u"PhoneCalendarItemServer::store"_qs;
    // A store asks the phone twice: first for the entry that it replaces.
    device.fault({u"hang"_qs, u"--function"_qs, storing, u"--nth"_qs, u"3"_qs});
    const auto storedOnPhone = [&] {
        const QJsonArray phoneCalendar = device.dump(u"calendar"_qs);
        return std::ranges::count_if(phoneCalendar, [&](const QJsonValue& entry) {
            return entry[u"subject"_qs].toString().contains(u" of the"_qs);
        });
    };
    killARunWhen([&] { return storedOnPhone() > 0; });
    // Taken away before the phone is asked again, so that the coming runs can store the second
    // event.
    device.clearFaults();
    // Exactly one changed event on the phone is the state that this test is about; none or two
    // would mean that the kill came at another moment.
    ASSERT_EQ(storedOnPhone(), 1);
    expectBothSidesWhole();

    // The first run has to recognise its own cut text on the phone. If it took that for an edit of
    // the phone's user, there would be a conflict, or the short summary would replace the PC's
    // long one. It still stores the second event, so only the second run must change nothing.
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run after the kill" : "the run after that");
        const QByteArray phoneBefore = device.run(u"dump"_qs, {u"calendar"_qs});
        const QByteArray calendarBefore = support::readFile(calendar);
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(std::ranges::count(sink->log, kLogCon, &LogRecord::type), 0);
        EXPECT_EQ(storedOnPhone(), 2);
        for (const QString& summary : summaries)
            EXPECT_TRUE(icsSummaries().contains(summary)) << summary.toStdString();
        // The snapshots are taken on each pass but count only on the last, since the run after the
        // kill is expected to write.
        if (later == 1) {
            EXPECT_EQ(device.run(u"dump"_qs, {u"calendar"_qs}), phoneBefore);
            EXPECT_EQ(support::readFile(calendar), calendarBefore);
        }
    }
}

// One contact and one event that the phone can hold only in part. The run has to name what is left
// out, the phone must hold proper beginnings of the long texts, and later runs must not carry the
// short forms back.
TEST_P(PhoneWholeRun,
       LongNamesSurplusNumbersALongNoteAndAnOfficeAreNamedAndStayWholeOnThePcInLaterRuns)
{
    ASSERT_EQ(synchronise(), 0);
    const QString longGiven = u"Maximiliana-Theodora-Konstanze-Wilhelmina"_qs;
    const QString seeded = support::scratchPath(u"long"_qs);
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, seeded, u"1"_qs}).exitCode, 0);
    // A seeded card is used as a base, so the file has the full shape of a contact, and names,
    // numbers and note are put in by replacing text.
    QByteArray card = support::readFile(seeded + u"/Given1 Family1.contact"_qs);
    card.replace("Given1", longGiven.toUtf8()).replace("Family1", "Longname-Abendroth");
    // More numbers than the phone has places for, and a note longer than its texts.
    const QByteArray longNote = "Ring the bell twice, then wait at the side door of the garden, "
                                "which is open on weekdays until six in the evening.";
    // The labels come as one text with blanks between them, and each becomes an element of its
    // own: "Business Fax" gives the two labels Business and Fax.
    const auto number = [](const QByteArray& labels, const QByteArray& digits) {
        QByteArray row = "<c:PhoneNumber><c:LabelCollection>";
        for (const QByteArray& label : labels.split(' '))
            row += "<c:Label>" + label + "</c:Label>";
        return row + "</c:LabelCollection><c:Number>" + digits + "</c:Number></c:PhoneNumber>";
    };
    // Inserted before the closing tag, so these four follow the numbers that the seeded card
    // already has.
    card.replace("</c:PhoneNumberCollection>",
                 number("Business Voice", "+4930111") + number("Personal Voice", "+4930222")
                     + number("Business Fax", "+4930444") + number("Pager", "+4930555")
                     + "</c:PhoneNumberCollection>");
    // And the office of the position, which the phone has no field for.
    card.replace("</c:contact>", "<c:Notes>" + longNote
                                     + "</c:Notes><c:PositionCollection><c:Position>"
                                       "<c:LabelCollection><c:Label>Business</c:Label>"
                                       "</c:LabelCollection><c:Office>Room 4.12</c:Office>"
                                       "</c:Position></c:PositionCollection></c:contact>");
    const QString cardPath = contactsFolder() + u"/Long.contact"_qs;
    support::writeFile(cardPath, card);
    const QString longSummary =
        u"Quarterly planning meeting of the regional offices with the board and guests"_qs;
    // Within the last minute of its day and past midnight, which the phone's item server ends at
    // its start.
    const Finished added =
        runPython(u"import sys, icalendar, datetime\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "e = icalendar.Event()\n"
                  "e.add('UID', 'long-summary')\n"
                  "e.add('SUMMARY', sys.argv[2])\n"
                  "day = datetime.date.today() + datetime.timedelta(days=3)\n"
                  "start = datetime.datetime.combine(day, datetime.time(23, 59, 30))\n"
                  "e.add('DTSTART', start)\n"
                  "e.add('DTEND', start + datetime.timedelta(hours=1))\n"
                  "cal.add_component(e)\n"
                  "open(sys.argv[1], 'wb').write(cal.to_ical())\n"_qs,
                  {calendar, longSummary});
    ASSERT_EQ(added.exitCode, 0) << added.errors.constData();

    sink->log.clear();
    ASSERT_EQ(synchronise(), 0);
    QStringList named;
    for (const LogRecord& record : sink->log) {
        if (record.type == kLogWrn && record.text.contains(u"fields of the contact"_qs))
            named << record.text;
    }
    // The name has 60 characters against a limit of 50. TEL (2) is the fax and the pager, which
    // are looked for in vain on the phone below.
    EXPECT_EQ(
        named.join(u" | "_qs).toStdString(),
        "The phone has no place for these fields of the contact, which the PC keeps: N beyond "
        "50 characters, TEL (2), NOTE beyond 60 characters, X-VOSSA-LOCATION.");
    QString phoneName;
    QStringList phoneValues;
    for (const QJsonValue contact : device.dump(u"contacts"_qs)) {
        if (!contact[u"name"_qs].toString().contains(u"Maximiliana"))
            continue;
        phoneName = contact[u"name"_qs].toString();
        for (const QJsonValue field : contact[u"fields"_qs].toArray())
            phoneValues << field[u"value"_qs].toString();
    }
    EXPECT_TRUE(phoneValues.contains(u"+4930111"_qs)) << phoneValues.join(u'|').toStdString();
    EXPECT_FALSE(phoneValues.contains(u"+4930555"_qs));
    EXPECT_FALSE(phoneValues.contains(u"+4930444"_qs));
    const QString note = QString::fromUtf8(longNote);
    // Looks for one value that is a true beginning of the note. The lower bound of 20 characters
    // keeps out an empty or very short value, which would also count as a beginning.
    EXPECT_EQ(std::ranges::count_if(phoneValues,
                                    [&](const QString& value) {
                                        return value.size() < note.size() && note.startsWith(value)
                                               && value.size() > 20;
                                    }),
              1)
        << phoneValues.join(u'|').toStdString();
    const QString fullName = longGiven + u" Longname-Abendroth"_qs;
    // An empty name would pass both checks that follow, being shorter than the full name and a
    // beginning of it.
    EXPECT_FALSE(phoneName.isEmpty());
    EXPECT_LT(phoneName.size(), fullName.size());
    EXPECT_TRUE(fullName.startsWith(phoneName)) << phoneName.toStdString();
    QString phoneSubject;
    for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
        if (!entry[u"subject"_qs].toString().startsWith(u"Quarterly planning"))
            continue;
        phoneSubject = entry[u"subject"_qs].toString();
        // The event starts at 23:59:30 and ends the next day. No whole minute is left on its day,
        // so the item server gives it the end that equals its start.
        if (GetParam() != 0) {
            EXPECT_EQ(entry[u"end"_qs], entry[u"start"_qs]);
        }
    }
    EXPECT_LT(phoneSubject.size(), longSummary.size());
    EXPECT_TRUE(longSummary.startsWith(phoneSubject)) << phoneSubject.toStdString();

    // Read after the run. Nothing that the phone left out may be missing here, neither the numbers
    // nor the rest of the note.
    const QByteArray cardAfter = support::readFile(cardPath);
    EXPECT_TRUE(cardAfter.contains(longGiven.toUtf8()));
    EXPECT_TRUE(cardAfter.contains("+4930555"));
    EXPECT_TRUE(cardAfter.contains("+4930444"));
    EXPECT_TRUE(cardAfter.contains(longNote));
    const QByteArray phoneBefore =
        device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});
    // Two more runs, because a short text taken for an edit would come back from the phone in the
    // first of them.
    for (int later = 0; later < 2; ++later) {
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(support::readFile(cardPath), cardAfter);
        EXPECT_TRUE(icsSummaries().contains(longSummary));
        EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs})
                      + device.run(u"dump"_qs, {u"calendar"_qs}),
                  phoneBefore);
    }
}

// Each kind of repeat is made on the phone, and the occurrences are worked out by dateutil from
// the rule in the calendar file. The series start on 31 January, so a monthly rule has to skip the
// shorter months: January, March, May.
TEST_P(PhoneWholeRun, RepeatsOfThePhoneComeWithTheOccurrencesThatDateutilGives)
{
    const auto items =
        createComponent(phone::kPhoneCalendarItemServerClass).as<phone::IPhoneCalendarItemServer>();
    ASSERT_TRUE(items);
    const QDateTime start(QDate(2027, 1, 31), QTime(9, 0), Qt::LocalTime);
    const struct
    {
        const char* name;
        std::int32_t repeat;
        QStringList dates;
    } repeats[] = {
        {"Daily", phone::kItemRepeatDaily, {u"20270131"_qs, u"20270201"_qs, u"20270202"_qs}},
        {"Weekly", phone::kItemRepeatWeekly, {u"20270131"_qs, u"20270207"_qs, u"20270214"_qs}},
        {"Fortnightly",
         phone::kItemRepeatTwoWeekly,
         {u"20270131"_qs, u"20270214"_qs, u"20270228"_qs}},
        {"Monthly", phone::kItemRepeatMonthly, {u"20270131"_qs, u"20270331"_qs, u"20270531"_qs}},
        {"Yearly", phone::kItemRepeatYearly, {u"20270131"_qs, u"20280131"_qs, u"20290131"_qs}},
    };
    // The items are added through the item server in both variants of the test, because it can
    // state a number of occurrences. The run may use the other server and must still bring the
    // same series.
    for (const auto& r : repeats) {
        const auto item = items->newItem();
        item->setType(1);
        item->setText(QString::fromLatin1(r.name));
        item->setStart(start);
        item->setEnd(start.addSecs(1800));
        item->setAlarmMode(phone::kItemAlarmAtTime);
        item->setAlarmLead(15);
        item->setRepeat(r.repeat);
        item->setOccurrences(3);
        std::int32_t id = 0;
        ASSERT_EQ(items->add(item.get(), id), 0) << r.name;
    }
    ASSERT_EQ(synchronise(), 0);
    // Up to four dates are printed although each series has three. A rule that lost its end would
    // print a fourth, and the expected line would no longer be found.
    const Finished finished = runPython(
        u"import sys, icalendar, itertools\n"
        "from dateutil.rrule import rrulestr\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for e in cal.walk('VEVENT'):\n"
        "    if 'RRULE' not in e or str(e['SUMMARY']) not in sys.argv[2:]: continue\n"
        "    start = e.decoded('DTSTART')\n"
        "    rule = rrulestr(e['RRULE'].to_ical().decode(), dtstart=start)\n"
        "    alarms = len(e.walk('VALARM'))\n"
        "    dates = itertools.islice(rule, 4)\n"
        "    print(str(e['SUMMARY']) + '|' + ' '.join(d.strftime('%Y%m%d') for d in dates) + '|'"
        " + str(alarms) + '|' + e['RRULE'].to_ical().decode())\n"_qs,
        {calendar, u"Daily"_qs, u"Weekly"_qs, u"Fortnightly"_qs, u"Monthly"_qs, u"Yearly"_qs});
    ASSERT_EQ(finished.exitCode, 0) << finished.errors.constData();
    const QString output = QString::fromUtf8(finished.output);
    // The calendar server names no monthly repeat, nor any that ends: whichever server the
    // settings name, each repeat comes with its three occurrences.
    for (const auto& r : repeats) {
        // The "|1|" at the end asks for exactly one alarm and follows directly on the last date,
        // so additional dates or alarms break the match.
        const QString line = QString::fromLatin1(r.name) + u'|' + r.dates.join(u' ') + u"|1|"_qs;
        EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\n" << output.toStdString();
    }
}

// Each way to end a series, by a count or by a last day, must reach the phone as the same kind of
// end: the date of the last occurrence. Three weekly ones from 9 January end on 23 January, and
// four daily ones from 11 January end on 14 January.
TEST_P(PhoneWholeRun, RepeatsOfThePcThatEndReachThePhoneWithTheirEndAndStayInLaterRuns)
{
    const struct
    {
        const char* summary;
        const char* start;
        const char* rule;
        /// The last occurrence, as vphone dumps the phone's end of the repeat; none for ever.
        const char* last;
    } series[] = {
        {"Three Saturdays", "20270109T100000Z", "FREQ=WEEKLY;COUNT=3", "2027-01-23T10:00:00Z"},
        {"Saturdays to an end", "20270109T100000Z", "FREQ=WEEKLY;UNTIL=20270123T100000Z",
         "2027-01-23T10:00:00Z"},
        {"Four days", "20270111T100000Z", "FREQ=DAILY;COUNT=4", "2027-01-14T10:00:00Z"},
        {"Every Saturday", "20270109T100000Z", "FREQ=WEEKLY", ""},
    };
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    // The summary doubles as the UID, so each event has one of its own and can be found by its
    // text on both sides.
    for (const auto& each : series) {
        file += QByteArray("BEGIN:VEVENT\r\nUID:") + each.summary + "\r\nDTSTAMP:20270101T000000Z"
                + "\r\nSUMMARY:" + each.summary + "\r\nDTSTART:" + each.start
                + "\r\nDURATION:PT1H\r\nRRULE:" + each.rule + "\r\nEND:VEVENT\r\n";
    }
    support::writeFile(calendar, file + "END:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0);

    // An entry without a repeat, or with one that goes on for ever, has no end in the dump and
    // gives an empty text. That is what the row without an end expects.
    const auto phoneEnds = [&] {
        std::map<QString, QString> ends;
        for (const QJsonValue entry : device.dump(u"calendar"_qs))
            ends[entry[u"subject"].toString()] = entry[u"recurrence"][u"end"].toString();
        return ends;
    };
    const std::map<QString, QString> written = phoneEnds();
    for (const auto& each : series) {
        SCOPED_TRACE(each.summary);
        // Asserted first, because at throws for a summary that the phone does not have.
        ASSERT_TRUE(written.contains(QString::fromLatin1(each.summary)));
        EXPECT_EQ(written.at(QString::fromLatin1(each.summary)).toStdString(), each.last);
    }
    const QByteArray calendarBefore = support::readFile(calendar);
    ASSERT_EQ(synchronise(), 0);
    // The phone keeps a date where the PC had a count. The unchanged file shows that the rule is
    // not rewritten in the other form.
    EXPECT_EQ(phoneEnds(), written);
    EXPECT_EQ(support::readFile(calendar), calendarBefore);
}

/// The start and end of the calendar file's events of `summaries`, as python3-icalendar reads them.
std::map<std::string, std::string> icsTimes(const QString& calendar, const QStringList& summaries)
{
    // The end is taken from DTEND or worked out from DTSTART and DURATION, so two files that say
    // the same in different forms give equal results; timeLines is there for the form itself.
    // Events not in the list are left out, so those that came from the phone do not disturb the
    // comparison.
    const Finished finished =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for e in cal.walk('VEVENT'):\n"
                  "    end = e.get('DTEND').dt if e.get('DTEND') else e.get('DTSTART').dt + "
                  "e.get('DURATION').dt\n"
                  "    print(str(e.get('SUMMARY')) + '|' + e.get('DTSTART').dt.isoformat() + '/' + "
                  "end.isoformat())\n"_qs,
                  {calendar});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors.constData();
    std::map<std::string, std::string> times;
    for (const QString& line :
         QString::fromUtf8(finished.output).split(u'\n', Qt::SkipEmptyParts)) {
        if (summaries.contains(line.section(u'|', 0, 0)))
            times[line.section(u'|', 0, 0).toStdString()] = line.section(u'|', 1).toStdString();
    }
    return times;
}

/// Whether the time is a day alone ("2027-01-13"), not a time of day ("2027-01-11T10:00:00").
bool isDay(const char* time)
{
    return !QByteArray(time).contains('T');
}

/// A time on the PC's clock as the moment in UTC.
QDateTime onThePcsClock(const char* time)
{
    // A text without a zone is read as local time and then turned into UTC, so the moment depends
    // on the zone in which the test runs.
    return QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate).toUTC();
}

/// The day or the time on the PC's clock as a calendar file writes it after the property's name.
QByteArray icsValueOf(const char* time)
{
    // The result begins with the separator, so that callers can add it straight to the property's
    // name: a day gives ;VALUE=DATE:20270113, and a time gives a colon and the moment in UTC with
    // a Z.
    if (isDay(time))
        return ";VALUE=DATE:" + QByteArray(time).replace("-", "");
    return ":" + onThePcsClock(time).toString(u"yyyyMMddTHHmmssZ"_qs).toLatin1();
}

// Each event is written to the phone, whose servers keep other ends than the PC does. A meeting
// from 09:15 to 11:30 ends at 09:45 through the calendar server, and one from 23:00 to 01:00 ends
// at 23:59 through the item server. The PC must keep its own end, and the log must name an event
// exactly where its end was not kept.
TEST_P(PhoneWholeRun, ThePcsEventsKeepTheirLengthOnThePcAndWhereThePhoneHoldsAnEndThere)
{
    // Times on the PC's clock, so that each meeting ends where it says in every zone: the phone
    // cuts one that passes midnight there.
    const struct
    {
        const char* summary;
        const char* start;
        const char* end;
        /// The end that the phone holds through each server: the calendar server keeps none of
        /// its own and gives a meeting half an hour; the item server ends one on its start's day.
        /// A day-long event is a memo there, whose day the phone shows as its own; the calendar
        /// server holds a memo on its first day alone. An appointment that lasts no time and has
        /// no place is a reminder, which the item server alone holds, at its time.
        const char* phoneEnd;
        const char* itemPhoneEnd;
        /// Whether the run names the end that the phone did not keep, through each server.
        bool endNamed;
        bool itemEndNamed;
    } events[] = {
        {"One hour", "2027-01-11T10:00:00", "2027-01-11T11:00:00", "2027-01-11T10:30:00",
         "2027-01-11T11:00:00", true, false},
        {"Two hours and a quarter", "2027-01-12T09:15:00", "2027-01-12T11:30:00",
         "2027-01-12T09:45:00", "2027-01-12T11:30:00", true, false},
        {"Half an hour", "2027-01-12T14:00:00", "2027-01-12T14:30:00", "2027-01-12T14:30:00",
         "2027-01-12T14:30:00", false, false},
        {"All day", "2027-01-13", "2027-01-14", "2027-01-14T00:00:00", "2027-01-14T12:00:00", false,
         false},
        {"Three days", "2027-01-17", "2027-01-20", "2027-01-18T00:00:00", "2027-01-20T12:00:00",
         true, false},
        {"No time at all", "2027-01-14T12:00:00", "2027-01-14T12:00:00", "2027-01-14T12:00:00",
         "2027-01-14T12:00:00", false, false},
        {"Past midnight", "2027-01-15T23:00:00", "2027-01-16T01:00:00", "2027-01-15T23:30:00",
         "2027-01-15T23:59:00", true, true},
    };
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    QStringList summaries;
    for (const auto& each : events) {
        summaries << QString::fromLatin1(each.summary);
        file += QByteArray("BEGIN:VEVENT\r\nUID:") + each.summary + "\r\nDTSTAMP:20270101T000000Z"
                + "\r\nSUMMARY:" + each.summary + "\r\nDTSTART" + icsValueOf(each.start)
                + "\r\nDTEND" + icsValueOf(each.end) + "\r\nEND:VEVENT\r\n";
    }
    support::writeFile(calendar, file + "END:VCALENDAR\r\n");
    // Taken before the first run, so the comparison is with what the PC's user wrote and not with
    // what a run made of it.
    const std::map<std::string, std::string> before = icsTimes(calendar, summaries);
    // Makes sure that Python found each of the events; otherwise a missing one would be missing
    // from both sides of the later comparison.
    ASSERT_EQ(before.size(), std::size(events));
    ASSERT_EQ(synchronise(), 0);

    std::map<QString, QString> phoneEnds;
    for (const QJsonValue entry : device.dump(u"calendar"_qs))
        phoneEnds[entry[u"subject"].toString()] = entry[u"end"].toString();
    const QString endMoved = u"The end time was moved to fit the phone."_qs;
    // The title ends with a line that holds the summary. The line break belongs to the comparison,
    // so a summary that is only the end of another one does not match.
    const auto namedEnds = [&](const QString& summary) {
        return std::ranges::count_if(sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn && record.text == endMoved
                   && record.title.endsWith(u'\n' + summary);
        });
    };
    for (const auto& each : events) {
        SCOPED_TRACE(each.summary);
        const QString summary = QString::fromLatin1(each.summary);
        ASSERT_TRUE(phoneEnds.contains(summary));
        // A memo's end is a time of the phone's own day; a meeting's is a moment.
        const char* phoneEnd = GetParam() == 0 ? each.phoneEnd : each.itemPhoneEnd;
        EXPECT_EQ(phoneEnds.at(summary).toStdString(),
                  isDay(each.start) ? std::string(phoneEnd)
                                    : onThePcsClock(phoneEnd).toString(Qt::ISODate).toStdString());
        // Exactly one warning where the end was moved and none where it was kept. Half an hour is
        // what the calendar server gives any meeting, so the event of that length is not named
        // there.
        EXPECT_EQ(namedEnds(summary),
                  (GetParam() == 0 ? each.endNamed : each.itemEndNamed) ? 1 : 0);
    }
    EXPECT_EQ(icsTimes(calendar, summaries), before);
    // The phone still holds other ends. The second run must not take them for changes by the
    // phone's user.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(icsTimes(calendar, summaries), before);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
}

/// The phone's user gives the phone's event of that summary a place, and the times that the
/// PC holds, through `vphone edit`.
void placeOnThePhone(const VirtualPhone& device, const char* summary, const char* start,
                     const char* end)
{
    // The entry is found by its subject, and the edit replaces its times with those of the PC
    // together with the new place. If two entries had the subject, the last would be used.
    QString uid;
    for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
        if (entry[u"subject"].toString() == QLatin1String(summary))
            uid = entry[u"uid"].toString();
    }
    // Ends only this function, so the test calls it inside ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(uid.isEmpty()) << summary;
    const QString file = support::writeFile(
        support::scratchPath(u"placed.vcs"_qs),
        QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:") + summary
            + "\r\nLOCATION:Room 5\r\nDTSTART" + icsValueOf(start) + "\r\nDTEND" + icsValueOf(end)
            + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    device.run(u"edit"_qs, {uid, file});
}

/// The lines of the calendar file that say when the events of those UIDs take place, each after
/// its UID.
QStringList timeLines(const QString& calendar, const QStringList& uids)
{
    // Works on the raw lines, because the form is what counts here: DURATION:PT2H and a DTEND two
    // hours later are the same time but not the same line. The UID is remembered until the next
    // one comes, so it has to stand before the times of its event.
    QStringList lines;
    QString uid;
    for (const QString& line : QString::fromUtf8(support::readFile(calendar)).split(u"\r\n"_qs)) {
        if (line.startsWith(u"UID:"))
            uid = line.mid(4);
        else if (uids.contains(uid)
                 && (line.startsWith(u"DTSTART") || line.startsWith(u"DTEND")
                     || line.startsWith(u"DURATION")))
            lines << uid + u' ' + line;
    }
    return lines;
}

// The phone cuts a meeting at its day's end; once its user gives the meeting the times that the
// PC holds, the phone gives back the same moments, which the calendar keeps in the form that it
// holds them in.
TEST_P(PhoneWholeRun, APhoneEditLeavesTheTimesOfAMeetingInTheFormThatThePcHoldsThem)
{
    const struct
    {
        const char* summary;
        const char* start;
        const char* end;
        /// How the calendar gives its end: as DTEND, or as DURATION.
        const char* lasting;
    } meetings[] = {
        {"One hour", "2027-01-11T10:00:00", "2027-01-11T11:00:00", nullptr},
        {"Till midnight", "2027-01-15T23:00:00", "2027-01-16T00:00:00", nullptr},
        {"Past midnight", "2027-01-16T23:00:00", "2027-01-17T01:00:00", nullptr},
        {"Two hours", "2027-01-17T09:00:00", "2027-01-17T11:00:00", "PT2H"},
    };
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    QStringList summaries;
    for (const auto& each : meetings) {
        summaries << QString::fromLatin1(each.summary);
        file += QByteArray("BEGIN:VEVENT\r\nUID:") + each.summary + "\r\nDTSTAMP:20270101T000000Z"
                + "\r\nSUMMARY:" + each.summary + "\r\nDTSTART" + icsValueOf(each.start)
                + (each.lasting ? "\r\nDURATION:" + QByteArray(each.lasting)
                                : "\r\nDTEND" + icsValueOf(each.end))
                + "\r\nEND:VEVENT\r\n";
    }
    support::writeFile(calendar, file + "END:VCALENDAR\r\n");
    // The lines as the test wrote them, taken before any run.
    const QStringList before = timeLines(calendar, summaries);
    ASSERT_EQ(synchronise(), 0);

    // The phone had cut the meetings that last past midnight, so for those the edit really changes
    // the end; for the others mainly the place is new.
    for (const auto& each : meetings)
        ASSERT_NO_FATAL_FAILURE(placeOnThePhone(device, each.summary, each.start, each.end));
    ASSERT_EQ(synchronise(), 0);
    const QByteArray kept = support::readFile(calendar);
    // Each meeting must have its place, or the unchanged times would only show that nothing was
    // carried over.
    EXPECT_EQ(kept.count("LOCATION:Room 5"), summaries.size()) << "the phone's edits came";
    // Joined into one text, so that a failure shows all the lines. The meeting given by its length
    // must still have its DURATION, and the others their DTEND.
    EXPECT_EQ(timeLines(calendar, summaries).join(u'\n').toStdString(),
              before.join(u'\n').toStdString());
}

/// The phone keeps a series of weekdays that ends on its calendar item server, its rule cut to
/// the first occurrence, with the hour that it lasts; a later run reads it there as its write
/// did, so the place that the phone's user gives it reaches the PC without another end.
TEST_P(PhoneWholeRun, ASeriesThatThePhoneKeepsOnItsItemServerKeepsItsEndThroughAPhoneEdit)
{
    // An hour that ends on its start's day on the PC's clock in every zone: the phone cuts a
    // meeting that passes midnight there, which is not what this run is about.
    const QByteArray start = icsValueOf("2027-01-04T10:00:00");
    const QByteArray end = icsValueOf("2027-01-04T11:00:00");
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:weekdays\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Every weekday\r\nDTSTART"
                                     + start + "\r\nDTEND" + end
                                     + "\r\nRRULE:FREQ=WEEKLY;COUNT=10;BYDAY=MO,TU,WE,TH,FR\r\n"
                                       "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QStringList summaries{u"Every weekday"_qs};
    const std::map<std::string, std::string> before = icsTimes(calendar, summaries);
    ASSERT_EQ(synchronise(), 0);

    // Stays a null value if the phone has no such entry, which the assertion below notices before
    // its fields are read.
    QJsonValue held;
    for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
        if (entry[u"subject"].toString() == summaries.front())
            held = entry;
    }
    ASSERT_TRUE(held.isObject());
    // The end belongs to the first occurrence, one hour after its start. A later end would mean
    // that the length of the whole series was stored.
    EXPECT_EQ(held[u"end"].toString().toStdString(),
              onThePcsClock("2027-01-04T11:00:00").toString(Qt::ISODate).toStdString());
    // The edit sends the same start and end and adds a place, but no rule. What reaches the PC
    // should be the place alone.
    device.run(u"edit"_qs, {held[u"uid"_qs].toString(),
                            support::writeFile(support::scratchPath(u"placed.vcs"_qs),
                                               "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"
                                               "BEGIN:VEVENT\r\nSUMMARY:Every weekday\r\n"
                                               "LOCATION:Room 5\r\nDTSTART"
                                                   + start + "\r\nDTEND" + end
                                                   + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")});
    ASSERT_EQ(synchronise(), 0);
    EXPECT_TRUE(support::readFile(calendar).contains("Room 5")) << "the phone's edit came";
    EXPECT_EQ(icsTimes(calendar, summaries), before);
}

// The mark consists of three bytes in front of BEGIN:VCALENDAR. A reader that took them for part
// of the first line would not recognise the calendar, and the run would fail as with a damaged
// file.
TEST_P(PhoneWholeRun, ACalendarFileThatBeginsWithAByteOrderMarkIsSynchronisedAndWrittenWithout)
{
    const QByteArray start = icsValueOf("2027-01-04T10:00:00");
    const QByteArray end = icsValueOf("2027-01-04T11:00:00");
    // The mark is a literal of its own, because a hexadecimal escape goes on as long as
    // hexadecimal digits follow: the B and E of BEGIN would be read as part of the last byte.
    support::writeFile(calendar, "\xEF\xBB\xBF"
                                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:marked\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Written by another program\r\nDTSTART"
                                     + start + "\r\nDTEND" + end
                                     + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0);
    EXPECT_FALSE(support::readFile(calendar).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(icsSummaries().contains(u"Written by another program"_qs));
    expectEachRecordOnce();
}

/// The phone's user gives a meeting an hour, which the item server keeps; the PC's user then
/// changes its end, and the phone takes the new one, where it kept the hour and the PC the
/// other end without a word.
TEST_P(PhoneWholeRun, ThePcsNewEndOfAMeetingThatThePhoneKeepsWithItsOwnEndReachesThePhone)
{
    // Each an hour from 10:00 on the PC's clock, which the phone takes whole in every zone.
    const struct
    {
        const char* summary;
        const char* start;
        const char* end;
        const char* newEnd;
    } meetings[] = {
        {"Shortened", "2027-01-11T10:00:00", "2027-01-11T11:00:00", "2027-01-11T10:30:00"},
        {"Lengthened", "2027-01-12T10:00:00", "2027-01-12T11:00:00", "2027-01-12T12:00:00"},
    };
    // The meetings begin on the phone and reach the PC in the first run, so the end that both
    // sides agree on is the phone's own.
    for (const auto& each : meetings) {
        device.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:"
                                         + QByteArray(each.summary) + "\r\nDTSTART"
                                         + icsValueOf(each.start) + "\r\nDTEND"
                                         + icsValueOf(each.end)
                                         + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    ASSERT_EQ(synchronise(), 0);
    for (const auto& each : meetings) {
        // The old DTEND is deleted before the new one is added, because add on a property that
        // exists would leave the event with two of them. The new end is given in UTC, like the
        // times of the import.
        const Finished changed =
            runPython(u"import sys, icalendar, datetime\n"
                      "path = sys.argv[1]\n"
                      "cal = icalendar.Calendar.from_ical(open(path, 'rb').read())\n"
                      "for e in cal.walk('VEVENT'):\n"
                      "    if str(e.get('SUMMARY')) == sys.argv[2]:\n"
                      "        del e['DTEND']\n"
                      "        e.add('DTEND', datetime.datetime.strptime(sys.argv[3], "
                      "'%Y%m%dT%H%M%SZ').replace(tzinfo=datetime.timezone.utc))\n"
                      "open(path, 'wb').write(cal.to_ical())\n"_qs,
                      {calendar, QString::fromLatin1(each.summary),
                       onThePcsClock(each.newEnd).toString(u"yyyyMMddTHHmmssZ"_qs)});
        ASSERT_EQ(changed.exitCode, 0) << changed.errors.constData();
    }
    ASSERT_EQ(synchronise(), 0);
    std::map<QString, QString> phoneEnds;
    for (const QJsonValue entry : device.dump(u"calendar"_qs))
        phoneEnds[entry[u"subject"].toString()] = entry[u"end"].toString();
    for (const auto& each : meetings) {
        SCOPED_TRACE(each.summary);
        // One end moves closer, to 10:30, and one further away, to 12:00. Both must arrive,
        // whichever server the run uses.
        EXPECT_EQ(phoneEnds[QString::fromLatin1(each.summary)].toStdString(),
                  onThePcsClock(each.newEnd).toString(Qt::ISODate).toStdString());
    }
    const QByteArray pcAfter = support::readFile(calendar);
    const QJsonArray phoneAfter = device.dump(u"calendar"_qs);
    // Afterwards the two sides agree again, so the next run has nothing to carry in either
    // direction.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(support::readFile(calendar), pcAfter);
    EXPECT_EQ(device.dump(u"calendar"_qs), phoneAfter);
}

/// The event of that summary as python3-icalendar reads it: its start, end and alarm triggers.
std::string icsEvent(const QString& calendar, const QString& summary)
{
    // Start, end and alarms are printed on one line, so a single comparison covers all three. A
    // summary that is not in the file gives an empty text.
    const Finished read =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for e in cal.walk('VEVENT'):\n"
                  "    if str(e.get('SUMMARY')) == sys.argv[2]:\n"
                  "        print(e.decoded('DTSTART'), e.decoded('DTEND'),\n"
                  "              [str(a.decoded('TRIGGER')) for a in e.walk('VALARM')])\n"_qs,
                  {calendar, summary});
    EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
    return read.output.trimmed().toStdString();
}

TEST_P(PhoneWholeRun, ADayLongEventsAlarmStaysOnThePcAndIsNamedWhereThePhoneHoldsNone)
{
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:fair\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Trade fair\r\nDTSTART;VALUE=DATE:20270113\r\n"
                                 "DTEND;VALUE=DATE:20270114\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                 "DESCRIPTION:Trade fair\r\nTRIGGER:-PT6H\r\nEND:VALARM\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const std::string onThePc = icsEvent(calendar, u"Trade fair"_qs);
    // Six hours before the start of the day. Python writes a negative span as whole days back and
    // hours forward again, so minus six hours appears as "-1 day, 18:00:00".
    ASSERT_EQ(onThePc, "2027-01-13 2027-01-14 ['-1 day, 18:00:00']");
    ASSERT_EQ(synchronise(), 0);

    // The calendar server keeps no alarm of a day-long event; the item server does.
    const bool itemServer = GetParam() != 0;
    const QJsonArray onPhone = device.dump(u"calendar"_qs);
    const auto fair = std::ranges::find_if(
        onPhone, [](const QJsonValue& entry) { return entry[u"subject"_qs] == u"Trade fair"_qs; });
    ASSERT_NE(fair, onPhone.end());
    // An alarm that is missing in the phone's entry is null in the dump, so the check is true
    // exactly when the item server was used.
    EXPECT_EQ(!(*fair)[u"alarm"_qs].isNull(), itemServer);
    const QString alarmLost = u"The alarm could not be stored on the phone."_qs;
    // The warning is expected only where the alarm was lost. Without the condition on the title,
    // warnings about seeded events could be counted too.
    EXPECT_EQ(std::ranges::count_if(sink->log,
                                    [&](const LogRecord& record) {
                                        return record.type == kLogWrn && record.text == alarmLost
                                               && record.title.endsWith(u"\nTrade fair"_qs);
                                    }),
              itemServer ? 0 : 1);
    EXPECT_EQ(icsEvent(calendar, u"Trade fair"_qs), onThePc);

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(icsEvent(calendar, u"Trade fair"_qs), onThePc);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
}

TEST_P(PhoneWholeRun, AMeetingWhoseTextThePhoneShortensStaysWholeOnThePcAndIsNamed)
{
    // Five times 41 characters without the last blank, 204 in all. A second event with a short
    // summary is written beside it and must not be named.
    const QString longSummary =
        u"Review of the plans for the new building "_qs.repeated(5).trimmed();
    support::writeFile(calendar,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:long\r\nDTSTAMP:20270101T000000Z\r\n"
                       "SUMMARY:"
                           + longSummary.toUtf8()
                           + "\r\nLOCATION:Hall\r\nDTSTART:20270113T100000Z\r\n"
                             "DTEND:20270113T103000Z\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:short\r\nDTSTAMP:20270101T000000Z\r\n"
                             "SUMMARY:Lunch\r\nLOCATION:Hall\r\nDTSTART:20270114T100000Z\r\n"
                             "DTEND:20270114T103000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0);

    // The warning names the meeting by what the phone holds of it.
    QString kept;
    // Found by how it begins, because the length at which the phone cuts is not fixed here; the
    // checks below ask only that it is shorter.
    for (const QJsonValue entry : device.dump(u"calendar"_qs)) {
        if (entry[u"subject"_qs].toString().startsWith(u"Review"))
            kept = entry[u"subject"_qs].toString();
    }
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LT(kept.size(), longSummary.size());
    const QString shortened = u"The text was shortened to fit the phone."_qs;
    const auto named = [&](const QString& summary) {
        return std::ranges::count_if(sink->log, [&](const LogRecord& record) {
            return record.type == kLogWrn && record.text == shortened
                   && record.title.endsWith(u'\n' + summary);
        });
    };
    // The cut may fall on a blank, which the title does not show at its end, so the phone's text
    // is simplified before the comparison.
    EXPECT_EQ(named(kept.simplified()), 1);
    EXPECT_EQ(named(u"Lunch"_qs), 0);
    // The PC keeps the summary and the place whole.
    const Finished read =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for e in cal.walk('VEVENT'):\n"
                  "    if str(e.get('UID')) == 'long':\n"
                  "        print(str(e.get('SUMMARY')) + '|' + str(e.get('LOCATION')))\n"_qs,
                  {calendar});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    EXPECT_EQ(QString::fromUtf8(read.output).trimmed(), longSummary + u"|Hall"_qs);

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
}

/// The to-dos of the phone, each as its text, due time and done status, sorted.
QStringList phoneTodos()
{
    // Reads the phone through its to-do server and not through the engine. A to-do without a date
    // has nothing between the two bars, as in "Pay the rent||0". The dates come in UTC, so tests
    // that expect a local time convert it first.
    const auto todos = createComponent(phone::kPhoneToDoServerClass).as<phone::IPhoneToDoServer>();
    std::vector<std::int32_t> ids;
    EXPECT_EQ(todos->list(ids), 0);
    QStringList found;
    for (const std::int32_t id : ids) {
        ComponentPtr<phone::IPhoneTodo> todo;
        EXPECT_EQ(todos->fetch(id, todo), 0);
        QString text;
        QDateTime due;
        std::int32_t status = 0;
        todo->text(text);
        todo->dueDate(due);
        todo->status(status);
        found << text + u'|' + due.toString(u"yyyyMMddTHHmm"_qs) + u'|' + QString::number(status);
    }
    found.sort();
    return found;
}

/// Changes the phone's to-do of that text by `change`, as its user does on the phone.
void changePhoneTodo(const QString& text, const std::function<void(phone::IPhoneTodo&)>& change)
{
    // Fetches the to-dos one after another, changes the first whose text is exactly this one and
    // stores it under its own id, so that the phone sees an edit and not a new to-do.
    const auto todos = createComponent(phone::kPhoneToDoServerClass).as<phone::IPhoneToDoServer>();
    std::vector<std::int32_t> ids;
    ASSERT_EQ(todos->list(ids), 0);
    for (std::int32_t id : ids) {
        ComponentPtr<phone::IPhoneTodo> todo;
        ASSERT_EQ(todos->fetch(id, todo), 0);
        QString held;
        todo->text(held);
        if (held != text)
            continue;
        change(*todo.get());
        ASSERT_EQ(todos->store(todo.get(), id), 0);
        return;
    }
    // Reached only when no to-do had the text. Without it the test would go on as if the change
    // had been made.
    FAIL() << "no to-do " << text.toStdString() << " on the phone";
}

/// Gives the phone's to-do of that text another one, as its user does on the phone.
void renamePhoneTodo(const QString& text, const QString& renamed)
{
    changePhoneTodo(text, [&](phone::IPhoneTodo& todo) { EXPECT_EQ(todo.setText(renamed), 0); });
}

// Fifty to-dos in all the combinations of dated or undated and open or done. They go to the PC,
// stay untouched in a second run, and then change once on the PC and twice on the phone; each time
// both sides are compared in full.
TEST_P(PhoneWholeRun, ThePhonesToDosReachThePcAndAToDoChangedOnThePcReachesThePhone)
{
    const auto todos = createComponent(phone::kPhoneToDoServerClass).as<phone::IPhoneToDoServer>();
    ASSERT_TRUE(todos);
    const QDateTime due(QDate(2027, 3, 4), QTime(15, 30), Qt::LocalTime);
    constexpr int kTodos = 50;
    for (int index = 0; index < kTodos; ++index) {
        const auto todo = todos->newTodo();
        todo->setText(u"Errand %1"_qs.arg(index, 2, 10, QChar(u'0')));
        // The priorities go round through 1, 2 and 3.
        todo->setPriority(1 + index % 3);
        if (index % 5 != 4)
            todo->setDueDate(due.addDays(index));
        // Every fifth is done, and every tenth of those with no date.
        todo->setStatus(index % 5 == 3 || index % 10 == 9 ? 1 : 0);
        std::int32_t id = 0;
        ASSERT_EQ(todos->add(todo.get(), id), 0);
    }
    // The expected state is read back from the phone, so the dates have the form in which the
    // phone gives them.
    const QStringList onThePhone = phoneTodos();
    ASSERT_EQ(onThePhone.size(), kTodos);

    ASSERT_EQ(synchronise(), 0);
    // Each to-do as python3-icalendar reads it: its summary, its due or completion day and
    // whether it is done, by the time it was done or by its status alone. The PC's to-dos carry
    // dates only.
    const QString reader = u"import sys, icalendar\n"
                           "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                           "rows = []\n"
                           "for t in cal.walk('VTODO'):\n"
                           "    when = t.get('COMPLETED') or t.get('DUE')\n"
                           "    text = when.dt.strftime('%Y%m%d') if when else ''\n"
                           "    done = 'COMPLETED' in t or str(t.get('STATUS')) == 'COMPLETED'\n"
                           "    rows.append(str(t['SUMMARY']) + '|' + text + '|' + ('1' if "
                           "done else '0'))\n"
                           "print('\\n'.join(sorted(rows)))\n"_qs;
    const auto onThePc = [&] {
        const Finished read = runPython(reader, {calendar});
        EXPECT_EQ(read.exitCode, 0) << read.errors.constData();
        return QString::fromUtf8(read.output).trimmed().toStdString();
    };
    // The PC's rows hold days alone, so the "T" and the four digits of the time are removed from
    // the phone's rows before the two are compared.
    const auto asThePcHoldsThem = [](QStringList rows) {
        rows.replaceInStrings(QRegularExpression(u"T\\d{4}"_qs), QString());
        return rows.join(u'\n').toStdString();
    };
    // A to-do done with no date is done there too.
    EXPECT_EQ(onThePc(), asThePcHoldsThem(onThePhone));

    const QByteArray calendarBefore = support::readFile(calendar);
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(support::readFile(calendar), calendarBefore);
    EXPECT_EQ(phoneTodos().join(u"\n"_qs).toStdString(), onThePhone.join(u"\n"_qs).toStdString());

    const Finished changed =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for t in cal.walk('VTODO'):\n"
                  "    if str(t['SUMMARY']) == 'Errand 00': t['SUMMARY'] = 'Errand 00 moved'\n"
                  "open(sys.argv[1], 'wb').write(cal.to_ical())\n"_qs,
                  {calendar});
    ASSERT_EQ(changed.exitCode, 0) << changed.errors.constData();
    ASSERT_EQ(synchronise(), 0);
    QStringList afterChange = onThePhone;
    // The bar is part of the pattern, so only the to-do with exactly this text changes in the
    // expected list. The list is then sorted again, as phoneTodos sorts its own.
    afterChange.replaceInStrings(u"Errand 00|"_qs, u"Errand 00 moved|"_qs);
    afterChange.sort();
    EXPECT_EQ(phoneTodos().join(u"\n"_qs).toStdString(), afterChange.join(u"\n"_qs).toStdString());

    // The phone's user opens a to-do done with no date again, and marks one with no date done.
    ASSERT_NO_FATAL_FAILURE(changePhoneTodo(
        u"Errand 09"_qs, [](phone::IPhoneTodo& todo) { EXPECT_EQ(todo.setStatus(0), 0); }));
    ASSERT_NO_FATAL_FAILURE(changePhoneTodo(
        u"Errand 14"_qs, [](phone::IPhoneTodo& todo) { EXPECT_EQ(todo.setStatus(1), 0); }));
    // Both changes concern to-dos without a date, so only the status can carry them to the PC;
    // there is no time of completion to set or remove.
    ASSERT_EQ(synchronise(), 0);
    afterChange.replaceInStrings(u"Errand 09||1"_qs, u"Errand 09||0"_qs);
    afterChange.replaceInStrings(u"Errand 14||0"_qs, u"Errand 14||1"_qs);
    EXPECT_EQ(phoneTodos().join(u"\n"_qs).toStdString(), afterChange.join(u"\n"_qs).toStdString());
    EXPECT_EQ(onThePc(), asThePcHoldsThem(afterChange));
}

// Three to-dos show when the rule of nine o'clock is named: one due on a day alone, which is, one
// due at a time of day, which is not, and one that is done and due on a day, which is not either.
TEST_P(PhoneWholeRun, AToDoDueOnADayIsDueAtNineOnThePhoneNamedByTheRunThatCarriesIt)
{
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:tax\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:File the tax return\r\nDUE;VALUE=DATE:20270115\r\n"
                                 "END:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:plants\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Water the plants\r\nDUE:20270116T120000Z\r\n"
                                 "END:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:rent\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Pay the rent\r\nDUE;VALUE=DATE:20270114\r\n"
                                 "STATUS:COMPLETED\r\nCOMPLETED:20270113T100000Z\r\n"
                                 "END:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(synchronise(), 0);

    // A done to-do holds the time it was done there, which no warning speaks of.
    QStringList named;
    for (const LogRecord& record : sink->log) {
        if (namesAToDo(record))
            named << record.title.section(u'\n', -1) + u": "_qs + record.text;
    }
    // The whole list of warnings is compared, so the two other to-dos are shown to be silent as
    // well.
    EXPECT_EQ(named.join(u" | "_qs).toStdString(),
              "File the tax return: The phone keeps a due date with its time: the to-do is due "
              "there at 09:00 of its day, or at its alarm where that rings later on that day.");
    const QString onThePhone = phoneTodos().join(u'\n');
    // Nine o'clock on the PC's clock, turned into UTC because that is how phoneTodos gives it. A
    // fixed text would hold in one zone only.
    const QDateTime nineOnItsDay(QDate(2027, 1, 15), QTime(9, 0), Qt::LocalTime);
    EXPECT_TRUE(onThePhone.contains(
        u"File the tax return|"_qs + nineOnItsDay.toUTC().toString(u"yyyyMMddTHHmm"_qs) + u"|0"_qs))
        << onThePhone.toStdString();
    const QByteArray kept = support::readFile(calendar);
    // The PC still has a day and no time: the 09:00 that the phone needed did not come back.
    EXPECT_TRUE(kept.contains("DUE;VALUE=DATE:20270115")) << kept.constData();
}

// Place and description are named by the run that carries them, are not repeated by a run that
// carries nothing, and are named again when one of them changes.
TEST_P(PhoneWholeRun, AToDosPlaceAndDescriptionStayOnThePcNamedByTheRunThatCarriesThem)
{
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:lens\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Grind the lens\r\nLOCATION:Workshop\r\n"
                                 "DESCRIPTION:Fine grit first\r\nDUE:20270115T120000Z\r\n"
                                 "END:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:plants\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Water the plants\r\nDUE:20270116T120000Z\r\n"
                                 "END:VTODO\r\nEND:VCALENDAR\r\n");
    // Joins all the warnings about one to-do, so that a repeated or an additional one changes the
    // text. An empty result means that there was none.
    const auto warningsOf = [&](const QString& summary) {
        QStringList texts;
        for (const LogRecord& record : sink->log) {
            if (record.type == kLogWrn && record.title.endsWith(u'\n' + summary))
                texts << record.text;
        }
        return texts.join(u" | "_qs).toStdString();
    };
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(warningsOf(u"Grind the lens"_qs),
              "The phone has no place for these fields of the "
              "to-do, which the PC keeps: DESCRIPTION, LOCATION.");
    EXPECT_EQ(warningsOf(u"Water the plants"_qs), "");
    const QByteArray kept = support::readFile(calendar);
    EXPECT_TRUE(kept.contains("LOCATION:Workshop")) << kept.constData();
    EXPECT_TRUE(kept.contains("DESCRIPTION:Fine grit first")) << kept.constData();

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
    EXPECT_EQ(support::readFile(calendar), kept);

    // The PC's user moves the to-do: the run that carries the change names the place again.
    support::writeFile(calendar, QByteArray(kept).replace("LOCATION:Workshop", "LOCATION:Garage"));
    ASSERT_EQ(synchronise(), 0);
    // Only the place is named this time. The description did not change, so this run does not
    // carry it and does not mention it.
    EXPECT_EQ(warningsOf(u"Grind the lens"_qs), "The phone has no place for these fields of the "
                                                "to-do, which the PC keeps: LOCATION.");
    EXPECT_TRUE(support::readFile(calendar).contains("LOCATION:Garage"));
}

// One to-do has only a start and the other a start and a due date. The phone can show the first
// only with a due date, so it gets its start as one, and that must stay the phone's affair: the
// PC's to-do never receives a DUE.
TEST_P(PhoneWholeRun, AToDoThatOnlyBeginsIsDueAtItsStartOnThePhoneNamedAndStaysSoOnThePc)
{
    // A partnership with this phone gives each to-do that has one of its dates the other too.
    constexpr std::uint16_t kStripCategoriesCopyDatesZeroEventTimes = 0xB;
    // Set before the first run, so that all the runs of this test prepare the items in the same
    // way.
    setRunFlags(kStripCategoriesCopyDatesZeroEventTimes);
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:plants\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Water the plants\r\nDTSTART:20270116T143000\r\n"
                                 "END:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:fence\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Paint the fence\r\nDTSTART:20270116T143000\r\n"
                                 "DUE:20270118T170000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    const auto dueNamed = [&] {
        QStringList texts;
        for (const LogRecord& record : sink->log) {
            if (record.text.contains(u"begins and has no due date"_qs))
                texts << record.text;
        }
        return texts;
    };
    ASSERT_EQ(synchronise(), 0);
    const QStringList named = dueNamed();
    // One notice for the to-do without a due date. The other has one of its own and is not
    // mentioned.
    ASSERT_EQ(named.size(), 1) << named.join(u'\n').toStdString();
    EXPECT_TRUE(named.first().startsWith(u"\"Water the plants\""_qs))
        << named.first().toStdString();
    // Builds a row as phoneTodos gives it: the time is meant on the PC's clock and is written in
    // UTC.
    const auto onThePhone = [](const char* text, QTime time, int day) {
        const QDateTime local(QDate(2027, 1, day), time, Qt::LocalTime);
        return QString::fromLatin1(text) + u'|' + local.toUTC().toString(u"yyyyMMddTHHmm"_qs)
               + u"|0"_qs;
    };
    EXPECT_TRUE(phoneTodos().contains(onThePhone("Water the plants", QTime(14, 30), 16)))
        << phoneTodos().join(u'\n').toStdString();
    const QByteArray kept = support::readFile(calendar);

    // The phone now holds a due date that the PC does not. That must neither be written into the
    // PC's file nor be named again.
    ASSERT_EQ(synchronise(), 0);
    EXPECT_TRUE(dueNamed().isEmpty()) << "a run that writes nothing names nothing";
    EXPECT_EQ(support::readFile(calendar), kept);

    // The phone's user renames it: the PC's to-do takes the new text and still only begins.
    ASSERT_NO_FATAL_FAILURE(renamePhoneTodo(u"Water the plants"_qs, u"Water the garden"_qs));
    ASSERT_EQ(synchronise(), 0);
    const Finished read =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for t in cal.walk('VTODO'):\n"
                  "    if t['UID'] == 'plants':\n"
                  "        print(t['SUMMARY'], t['DTSTART'].dt.strftime('%Y%m%dT%H%M'),\n"
                  "              'DUE' in t)\n"_qs,
                  {calendar});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    // The last word is Python's answer to whether the to-do has a DUE. The edit on the phone comes
    // with the borrowed due date, and only the new text may pass.
    EXPECT_EQ(QString::fromUtf8(read.output).trimmed().toStdString(),
              "Water the garden 20270116T1430 False");
    EXPECT_TRUE(dueNamed().isEmpty());

    // The PC's user moves its start: the phone's due date moves with it, named again.
    support::writeFile(calendar,
                       QByteArray(support::readFile(calendar))
                           .replace("DTSTART:20270116T143000", "DTSTART:20270117T101500"));
    ASSERT_EQ(synchronise(), 0);
    // The replacement in the file also moves the start of the other to-do, which had the same one.
    // That one keeps its own due date, so there is still only one notice.
    EXPECT_EQ(dueNamed().size(), 1);
    EXPECT_TRUE(phoneTodos().contains(onThePhone("Water the garden", QTime(10, 15), 17)))
        << phoneTodos().join(u'\n').toStdString();
}

// The same losses as in the engine's own tests, now across whole runs: what the phone cannot hold
// must survive on the PC through the first run, a run without changes, a run afresh and an edit on
// the phone.
TEST_P(PhoneWholeRun, APhoneThatKeepsOnlyAToDosTextAndPriorityNamesWhatStaysOnThePc)
{
    device.set({u"property"_qs, u"TodoContent"_qs, u"basic"_qs});
    // Has 51 characters, 3 more than the phone keeps, so the phone's text ends with "back r".
    const QString longText = u"Ask the landlord about the heating in the back room"_qs;
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:rent\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Pay the rent\r\nPRIORITY:1\r\nDUE:20270115T120000Z\r\n"
                                 "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rent\r\n"
                                 "TRIGGER;VALUE=DATE-TIME:20270115T080000Z\r\nEND:VALARM\r\n"
                                 "END:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:flights\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Book the flights\r\nSTATUS:COMPLETED\r\n"
                                 "COMPLETED:20270105T120000Z\r\nEND:VTODO\r\n"
                                 "BEGIN:VTODO\r\nUID:heating\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:"
                                     + longText.toUtf8()
                                     + "\r\nEND:VTODO\r\n"
                                       "BEGIN:VTODO\r\nUID:plants\r\nDTSTAMP:20270101T000000Z\r\n"
                                       "SUMMARY:Water the plants\r\nPRIORITY:5\r\nEND:VTODO\r\n"
                                       "END:VCALENDAR\r\n");
    const QString before = QString::fromUtf8(support::readFile(calendar));
    ASSERT_EQ(synchronise(), 0);

    // Each to-do that lost something is named once, by what the phone holds of it.
    const auto warningOf = [&](const QString& summary) {
        QStringList texts;
        for (const LogRecord& record : sink->log) {
            if (record.type == kLogWrn && record.title.endsWith(u'\n' + summary))
                texts << record.text;
        }
        return texts.join(u" | "_qs).toStdString();
    };
    EXPECT_EQ(warningOf(u"Pay the rent"_qs), "The due date could not be stored on the phone.\n"
                                             "The alarm could not be stored on the phone.");
    EXPECT_EQ(warningOf(u"Book the flights"_qs), "The phone cannot mark the to-do as done.");
    EXPECT_EQ(warningOf(longText.left(48)), "The text was shortened to fit the phone.");
    EXPECT_EQ(warningOf(u"Water the plants"_qs), "");
    // Four to-dos were carried and three of them lost something; the fourth has only a text and a
    // priority, which the phone keeps.
    EXPECT_EQ(std::ranges::count_if(sink->log, namesAToDo), 3);
    // None of the rows has a date, and the one that is done on the PC is open on the phone. The
    // rows are in sorted order, as phoneTodos returns them.
    EXPECT_EQ(phoneTodos().join(u'\n').toStdString(),
              QStringList({longText.left(48) + u"||0"_qs, u"Book the flights||0"_qs,
                           u"Pay the rent||0"_qs, u"Water the plants||0"_qs})
                  .join(u'\n')
                  .toStdString());

    // The PC keeps what the phone does not, as python3-icalendar reads it.
    const Finished read =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "for t in sorted(cal.walk('VTODO'), key=lambda t: str(t['UID'])):\n"
                  "    due = t.get('DUE')\n"
                  "    done = t.get('COMPLETED')\n"
                  "    alarms = [a for a in t.walk('VALARM')]\n"
                  "    print('|'.join([str(t['UID']), str(t['SUMMARY']),\n"
                  "        due.dt.strftime('%Y%m%dT%H%M') if due else '',\n"
                  "        done.dt.strftime('%Y%m%d') if done else '', str(len(alarms))]))\n"_qs,
                  {calendar});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    // The rows are sorted by UID: flights, heating, plants, rent. They hold the completion day,
    // the full text, the due time and the number of alarms, so each loss on the phone is checked
    // to be still there on the PC.
    EXPECT_EQ(QString::fromUtf8(read.output).trimmed().toStdString(),
              (u"flights|Book the flights||20270105|0\nheating|"_qs + longText
               + u"|||0\nplants|Water the plants|||0\nrent|Pay the rent|20270115T1200||1"_qs)
                  .toStdString());

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(sink->logged(kLogWrn), 0) << "a run that writes nothing names nothing";
    const QString after = QString::fromUtf8(support::readFile(calendar));
    // The phone's shorter or emptier to-dos must not have come over as new ones next to the PC's.
    EXPECT_EQ(after.count(u"BEGIN:VTODO"_qs), before.count(u"BEGIN:VTODO"_qs));

    // A run that pairs afresh finds the phone's to-dos to be the PC's, though the phone holds
    // none of their due dates.
    ASSERT_NO_FATAL_FAILURE(startAfresh());
    // Both sides are read before the run afresh. It has to pair by text and priority alone, and
    // one to-do that found no partner would be doubled on both sides.
    const QByteArray beforeAfresh = support::readFile(calendar);
    const QStringList phoneBeforeAfresh = phoneTodos();
    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(support::readFile(calendar), beforeAfresh);
    EXPECT_EQ(phoneTodos(), phoneBeforeAfresh);

    // The phone's user renames a to-do: the PC takes the new text and keeps what the phone never
    // held of it.
    ASSERT_NO_FATAL_FAILURE(renamePhoneTodo(u"Pay the rent"_qs, u"Pay the rent today"_qs));
    ASSERT_EQ(synchronise(), 0);
    const Finished renamed =
        runPython(u"import sys, icalendar\n"
                  "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                  "t = [t for t in cal.walk('VTODO') if str(t['UID']) == 'rent'][0]\n"
                  "print('|'.join([str(t['SUMMARY']), t['DUE'].dt.strftime('%Y%m%dT%H%M'),\n"
                  "    str(len(t.walk('VALARM')))]))\n"_qs,
                  {calendar});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.errors.constData();
    // The new text is there, together with the due time and the alarm that the phone never had. An
    // edit on a phone that keeps no dates must not clear them.
    EXPECT_EQ(QString::fromUtf8(renamed.output).trimmed().toStdString(),
              "Pay the rent today|20270115T1200|1");
}

/// The PC's calendar holding one to-do, "Pay the rent", due on 15 January.
void writeRentDueOnTheFifteenth(const QString& calendar)
{
    support::writeFile(calendar, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:rent\r\nDTSTAMP:20270101T000000Z\r\n"
                                 "SUMMARY:Pay the rent\r\nPRIORITY:1\r\nDUE:20270115T120000Z\r\n"
                                 "END:VTODO\r\nEND:VCALENDAR\r\n");
}

/// Adds a to-do of that text and priority to the phone, due then when `due` is valid.
void addPhoneTodo(const QString& text, std::int32_t priority, const QDateTime& due = {})
{
    // Adds through the phone's own server, as if the to-do had been there before the partnership.
    // An invalid date leaves the to-do without one.
    const auto todos = createComponent(phone::kPhoneToDoServerClass).as<phone::IPhoneToDoServer>();
    ASSERT_TRUE(todos);
    const auto todo = todos->newTodo();
    ASSERT_EQ(todo->setText(text), 0);
    ASSERT_EQ(todo->setPriority(priority), 0);
    if (due.isValid()) {
        ASSERT_EQ(todo->setDueDate(due), 0);
    }
    std::int32_t id = 0;
    ASSERT_EQ(todos->add(todo.get(), id), 0);
}

// The same to-do exists on both sides before they have ever been synchronised. The phone's one has
// no due date because it cannot keep any, so the difference in dates must not keep the two apart.
TEST_P(PhoneWholeRun, AToDoOnBothSidesBeforeTheFirstRunIsOneWhereThePhoneKeepsNoDueDates)
{
    device.set({u"property"_qs, u"TodoContent"_qs, u"basic"_qs});
    writeRentDueOnTheFifteenth(calendar);
    ASSERT_NO_FATAL_FAILURE(addPhoneTodo(u"Pay the rent"_qs, 1));

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(phoneTodos(), QStringList({u"Pay the rent||0"_qs}));
    // The phone's events and contacts come across; the PC's to-do stays as it was.
    const QString onThePc = QString::fromUtf8(support::readFile(calendar));
    EXPECT_EQ(onThePc.count(u"BEGIN:VTODO"_qs), 1);
    // The lines are compared as one piece of text, from the summary to the end of the to-do, so an
    // added line or a changed order between them would be noticed.
    EXPECT_TRUE(onThePc.contains(u"SUMMARY:Pay the rent\r\nPRIORITY:1\r\nDUE:20270115T120000Z\r\n"
                                 "END:VTODO"_qs));
}

// The counterpart on a phone that does keep dates: the same text with another due day is another
// to-do, so each side ends up with both.
TEST_P(PhoneWholeRun, ToDosOfOneTextDueOnOtherDaysStayTwoWhereThePhoneKeepsDueDates)
{
    writeRentDueOnTheFifteenth(calendar);
    const QDateTime sixteenth(QDate(2027, 1, 16), QTime(12, 0), Qt::UTC);
    ASSERT_NO_FATAL_FAILURE(addPhoneTodo(u"Pay the rent"_qs, 1, sixteenth));

    ASSERT_EQ(synchronise(), 0);
    // The times are removed, since only the days, the 15th and the 16th, matter here.
    const QStringList dues = phoneTodos().replaceInStrings(QRegularExpression(u"T\\d{4}"_qs), {});
    EXPECT_EQ(dues, QStringList({u"Pay the rent|20270115|0"_qs, u"Pay the rent|20270116|0"_qs}));
    EXPECT_EQ(QString::fromUtf8(support::readFile(calendar)).count(u"BEGIN:VTODO"_qs), 2);
}

// A KV-40 holds an event's and a to-do's text to lengths of its own. A run afresh pairs the
// phone's cut summaries with the PC's whole ones, in a partnership that an earlier version stored
// with the default lengths, where the cut ends on a blank too, while two events whose summaries
// differ only beyond the phone's length stay two, told apart by their starts.
TEST_P(PhoneWholeRun, ARunAfreshPairsSummariesThatThePhoneHoldsCutWithThePcsWholeOnes)
{
    // At 24 characters the four texts end as listed below. "Inspection of the northe" is what
    // remains of both inspections, so only their starts, on 14 and 15 January, tell them apart.
    constexpr int kPhonesTextSize = 24;
    ASSERT_NO_FATAL_FAILURE(storeAnEarlierPartnership([](CKavrelSetup& limits) {
        limits.SetCalTextSize(kPhonesTextSize);
        limits.SetTodoTextSize(kPhonesTextSize);
    }));
    const auto event = [](const char* uid, const char* summary, const char* day) {
        return QByteArray("BEGIN:VEVENT\r\nUID:") + uid
               + "\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:" + summary + "\r\nDTSTART:" + day
               + "T100000Z\r\nDTEND:" + day + "T110000Z\r\nEND:VEVENT\r\n";
    };
    support::writeFile(calendar,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                           + event("review", "Quarterly review of the harbour accounts", "20270113")
                           + event("north", "Inspection of the northern breakwater", "20270114")
                           + event("south", "Inspection of the northeast pier", "20270115")
                           + "BEGIN:VTODO\r\nUID:boat\r\nDTSTAMP:20270101T000000Z\r\n"
                             "SUMMARY:Renew the insurance of the harbour boat\r\n"
                             "DUE:20270116T120000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // Each side's items of the test, by their texts; the phone's calendar holds its to-dos too.
    const QRegularExpression ours(u"^(Quarterly review|Inspection of|Renew the insurance)"_qs);
    const auto onThePc = [&] {
        QStringList summaries;
        for (const QByteArray& line : support::readFile(calendar).split('\n')) {
            // The 8 characters of "SUMMARY:" are dropped, and trimming takes away the carriage
            // return that splitting at the line feed leaves.
            if (line.startsWith("SUMMARY:"))
                summaries << QString::fromUtf8(line.mid(8).trimmed());
        }
        summaries = summaries.filter(ours);
        summaries.sort();
        return summaries.join(u" | "_qs).toStdString();
    };
    const auto onThePhone = [&] {
        QStringList texts;
        for (const QJsonValue entry : device.dump(u"calendar"_qs))
            texts << entry[u"subject"_qs].toString();
        texts = texts.filter(ours);
        texts.sort();
        return texts.join(u" | "_qs).toStdString();
    };
    ASSERT_EQ(synchronise(), 0);
    // The phone's texts are not trimmed, so the one that ends on a blank has two blanks before the
    // bar. Pairing has to cope with that blank as well.
    EXPECT_EQ(onThePhone(), "Inspection of the northe | Inspection of the northe | "
                            "Quarterly review of the  | Renew the insurance of t");
    const std::string pcBefore = onThePc();
    const QByteArray fileBefore = support::readFile(calendar);
    const std::string phoneBefore = onThePhone();

    ASSERT_NO_FATAL_FAILURE(startAfresh());
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the run afresh" : "the run after it");
        ASSERT_EQ(synchronise(), 0);
        EXPECT_EQ(onThePc(), pcBefore);
        EXPECT_EQ(onThePhone(), phoneBefore);
        // Compares the bytes after the summaries, which say more when they differ; the files
        // themselves are not printed.
        EXPECT_TRUE(support::readFile(calendar) == fileBefore) << "the PC's calendar was written";
    }
}

/// A fault of the phone's own store, made after a first run and taken away again.
struct PhoneStoreFault
{
    // Names the fault in the output of a failing test. The two functions belong together: `clear`
    // must bring back the store exactly as it was before `make`.
    const char* what;
    std::function<void()> make;
    std::function<void()> clear;
};

/// The phone's item file set aside while something else stands in its place, and put back.
PhoneStoreFault inPlaceOfTheItems(const QString& serial, const char* what,
                                  std::function<void(const QString& items)> make)
{
    // The three faults made here differ only in what `make` puts in the place of the file. The
    // paths are copied into both functions, so they stay valid after this one returns.
    const QString items = virtualphone::phoneFolder(serial) + u"/items.db"_qs;
    const QString kept = items + u".kept"_qs;
    return {what,
            [=] {
                // The real file is moved and not copied, so it cannot be touched while the fault
                // lasts.
                ASSERT_TRUE(QFile::rename(items, kept));
                make(items);
            },
            [=] {
                // What stands in the way may be a file, a folder or nothing, and the run itself
                // may have made a new file there. Both kinds are removed, because QFile::rename
                // refuses a name that is in use.
                QFile::remove(items);
                QDir(items).removeRecursively();
                ASSERT_TRUE(QFile::rename(kept, items));
            }};
}

// Five faults, one after another on the same phone. With each the run must fail with a warning and
// leave the PC as it is, and once the fault is gone the next run must carry over the contact that
// was waiting.
TEST_P(PhoneWholeRun, APhonesStoreThatCannotBeReadOrWrittenFailsTheRunAndNeitherSideLosesAnything)
{
    ASSERT_EQ(synchronise(), 0);
    const std::vector<PhoneStoreFault> faults = {
        inPlaceOfTheItems(device.serial(), "items gone", [](const QString&) {}),
        inPlaceOfTheItems(
            device.serial(), "items damaged",
            [](const QString& items) { support::writeFile(items, QByteArray(8192, 'x')); }),
        inPlaceOfTheItems(device.serial(), "a folder in place of the items",
                          [](const QString& items) { QDir().mkpath(items + u"/inside"_qs); }),
        {"phone memory full", [this] { device.fault({u"full"_qs}); },
         [this] { device.clearFaults(); }},
        {"a contact that cannot be stored",
         [this] {
             device.failCall(u"PhoneContactServer::store"_qs, phone::ESARV_UNKNOWN_ERROR_DEVICE);
         },
         [this] { device.clearFaults(); }},
    };
    // One new contact for each fault, so that each faulty run has something to write. Without it,
    // a phone that can be read but not written would have nothing to fail at.
    const QString added = support::scratchPath(u"added"_qs);
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, added, QString::number(faults.size())}).exitCode,
              0);
    const QStringList newContacts = QDir(added).entryList({u"*.contact"_qs}, QDir::Files);
    for (std::size_t n = 0; n < faults.size(); ++n) {
        const PhoneStoreFault& fault = faults[n];
        SCOPED_TRACE(fault.what);
        QFile::copy(added + u'/' + newContacts[qsizetype(n)],
                    contactsFolder() + u"/New "_qs + newContacts[qsizetype(n)]);
        // Taken after the new contact was added and before the fault is made, so it is the state
        // that both sides must still have afterwards.
        const auto contacts = contactFiles();
        const QByteArray calendarBefore = support::readFile(calendar);
        const QByteArray phoneBefore =
            device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});

        fault.make();
        EXPECT_LT(synchronise(), 0);
        const auto warns = [](const LogRecord& entry) {
            return entry.type == kLogWrn && !entry.text.isEmpty();
        };
        EXPECT_TRUE(std::ranges::any_of(sink->log, warns)) << "the log names the failure";
        EXPECT_EQ(contactFiles(), contacts);
        EXPECT_EQ(support::readFile(calendar), calendarBefore);
        // The fault goes before the phone is dumped, because the dump reads the same store that
        // the fault has made unusable.
        fault.clear();
        EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs})
                      + device.run(u"dump"_qs, {u"calendar"_qs}),
                  phoneBefore);

        ASSERT_EQ(synchronise(), 0);
        // The waiting contact has now reached the phone, so both sides have the same number, and
        // expectEachRecordOnce makes sure that the failed attempt did not leave a second copy.
        EXPECT_EQ(contactFiles().size(), contacts.size());
        EXPECT_EQ(device.dump(u"contacts"_qs).size(), qsizetype(contacts.size()));
        expectEachRecordOnce();
    }
}

/// Writes a file of its own into the folder until its disk has no room left.
void fillTheDisk(const QString& folder)
{
    QFile filler(folder + u"/filler"_qs);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Each piece is flushed, since a write may end in the file's buffer and succeed although the
    // disk has no room. The loop ends at the first write or flush that fails.
    while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
    }
}

TEST_P(PhoneWholeRun, APhonesStoreOnAFullDiskFailsTheRunAndNeitherSideLosesAnything)
{
    // The test needs to mount a disk, which it does in a mount namespace. When this call says that
    // the test has already run in one, nothing is left to do here.
    if (support::ranInAMountNamespace())
        return;
    ASSERT_EQ(synchronise(), 0);
    // The phone's folder moves onto a small disk of its own, which a file then fills.
    const QString folder = virtualphone::phoneFolder(device.serial());
    const QString aside = folder + u".aside"_qs;
    // The folder is renamed, so its path is free for the disk; the content is then copied back in
    // under the old path, where the phone looks for it.
    ASSERT_TRUE(QDir().rename(folder, aside));
    // Keeps the disk mounted for the rest of the test, so it must not be made in a narrower scope.
    const support::MemoryDisk disk(folder, u"32m"_qs);
    ASSERT_TRUE(disk.isMounted());
    // The "/." copies what is in the folder, hidden files included, and not the folder itself; -a
    // keeps the attributes of the files.
    ASSERT_EQ(run(u"cp"_qs, {u"-a"_qs, aside + u"/."_qs, folder}).exitCode, 0);
    const QString added = support::scratchPath(u"added"_qs);
    ASSERT_EQ(run(u"vcontacts"_qs, {u"seed"_qs, added, u"1"_qs}).exitCode, 0);
    for (const QString& name : QDir(added).entryList({u"*.contact"_qs}, QDir::Files))
        QFile::copy(added + u'/' + name, contactsFolder() + u"/New "_qs + name);
    const auto contacts = contactFiles();
    const QByteArray calendarBefore = support::readFile(calendar);
    const QByteArray phoneBefore =
        device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs});

    // Filled only after the snapshots were taken, as the last step before the run, so that the
    // lack of room meets the synchronisation alone.
    fillTheDisk(folder);
    EXPECT_LT(synchronise(), 0);
    EXPECT_TRUE(std::ranges::any_of(sink->log, [](const LogRecord& entry) {
        return entry.type == kLogWrn && !entry.text.isEmpty();
    })) << "the log names the failure";
    EXPECT_EQ(contactFiles(), contacts);
    EXPECT_EQ(support::readFile(calendar), calendarBefore);
    // Gives the phone its room back before it is asked for its content, which must be the same as
    // before the failed run.
    ASSERT_TRUE(QFile::remove(folder + u"/filler"_qs));
    EXPECT_EQ(device.run(u"dump"_qs, {u"contacts"_qs}) + device.run(u"dump"_qs, {u"calendar"_qs}),
              phoneBefore);

    ASSERT_EQ(synchronise(), 0);
    EXPECT_EQ(device.dump(u"contacts"_qs).size(), qsizetype(contacts.size()));
    expectEachRecordOnce();
}

// Each test above runs once for each value, which GetParam hands to the phone's options. The names
// replace the plain numbers in the names of the tests and must consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Servers, PhoneWholeRun, testing::Values(std::uint16_t(0), 0x11E0),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("CalendarServer")
                                                    : std::string("ItemServer");
                         });

} // namespace
