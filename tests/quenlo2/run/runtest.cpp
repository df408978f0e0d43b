// Whole synchronisations as Quenlo2 runs them: the partnership's settings read, the sync control
// server given the transport over the virtual phone, the phone's contacts and the PC's checked by
// their own dumps, and the run's outcome recorded.

#include "phonetransport.h"

#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "phone/contentconnection.h"
#include "virtualphone/content/records.h"

#include "smlserver/support/profile.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/process.h"
#include "support/wait.h"
#include "synch/synchfixture.h"
#include "syncmodel/results.h"

#include "platform/registry.h"

#include "quenlo2/environment/environment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace quenlo2;

namespace {

// Drives whole contact synchronisations through CSynchSupport::RunSync and checks what both sides
// hold afterwards. WholeRun's SetUp puts the profile, the connected phone's transport and a
// message recorder in place; its run() starts one run, waits for the finished message and copies
// what the sink recorded into members for the test to read. The phone, the engine's store and the
// profile live on between the runs of one test, so a later run starts from what an earlier one
// left. Two further groups stand apart: a run whose settings cannot be read, and the task summary,
// which is built without running anything.
constexpr std::uint32_t WM_SYNCH_FINISHED = 0x40B;
constexpr std::int16_t kFromMainWindow = 0x800;
/// Where the file and folder control is registered by its program id.
const QString kFileFolderClassKey = u"Software\\Classes\\Kavrel.Quenlo.FF.Control"_qs;
/// The answer of the deletion question that lets the deletions pass.
constexpr std::int32_t kDeleteChoice = 2;

/// Presses Stop, as the progress sink does, once the run reads from the phone: the zero timer
/// fires inside the wait for the phone's answer.
class SinkThatStopsWhileReading : public support::RecordingSink
{
public:
    // The call is always passed on to RecordingSink, so the record stays complete whether or not
    // Stop is pressed. The flag lets only the first matching text queue the event, however often
    // the stage is reported.
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override
    {
        if (!m_pressed && text.startsWith(u"Reading from"_qs)) {
            m_pressed = true;
            // Queued rather than called directly: the event is set only after this method has
            // returned and the thread next handles its Qt events.
            QTimer::singleShot(0, [] {
                GetEnvironmentControl().SetNamedEvent(
                    u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs, true);
            });
        }
        return RecordingSink::SetStageText(stage, text);
    }

private:
    bool m_pressed = false;
};

// The parameter of each WholeRun test. SetUp hands both strings unchanged to the virtual phone as
// its "syncml version" and "syncml encoding" settings.
struct Dialect
{
    const char* version;
    const char* encoding;
};

class WholeRun : public synchtest::SynchTest, public testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_link.m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(GetParam().version)});
        m_link.m_phone.set(
            {u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(GetParam().encoding)});
        // A fatal failure anywhere in SetUp keeps the test body from running, so the tests may
        // take the profile, the connection and the control as ready.
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        // Side 0 is bound to the SYNCML application and side 1 to MEMB, which is why the tests
        // look for the PC's cards in engine("MEMB").store.
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kContacts, 65001);
        });
        ASSERT_TRUE(m_link.connectPhone());
        // CConfig is given a bare pointer, so the fixture owns the configuration and keeps it for
        // the whole test, across all its runs.
        m_configuration = std::make_unique<CConfiguration>(m_profile);
        m_config->SetConfiguration(m_configuration.get());
        m_support.Create(m_parent.handle(), m_config.get(), m_link.m_transport.get());
    }

    /// One run started on the PC: what RunSync answered. `given` is the sink to use, taken over.
    HRESULT run(std::int32_t pcInitiated = 1, support::RecordingSink* given = nullptr)
    {
        // Without this a second run would find the finished message of the first, stop waiting at
        // once, and finishedResult() would report the older outcome.
        m_parent.clear();
        platform::ComponentPtr<support::RecordingSink> sink(given ? given
                                                                  : new support::RecordingSink);
        const HRESULT result = m_support.RunSync(pcInitiated, kFromMainWindow, sink.get());
        // An EXPECT and not an ASSERT, because a fatal assertion needs a function that returns
        // void. When the wait fails, the rest still runs and the log is still collected.
        EXPECT_TRUE(
            support::waitUntil([&] { return !m_parent.messagesOf(WM_SYNCH_FINISHED).empty(); }));
        EXPECT_EQ(sink->count(u"Init"_qs), 1);
        EXPECT_EQ(sink->count(u"Term2"_qs), 1);
        // The sink is held only by the local pointer, so what the tests need later is copied out
        // before it goes. Each run replaces the copies of the one before.
        m_calls = sink->calls;
        m_log = sink->log;
        m_logText.clear();
        for (const support::LogRecord& record : sink->log)
            m_logText += record.title + u'\n' + record.text + u'\n' + record.text2 + u'\n';
        return result;
    }

    // Reads the first message since run() last cleared the recorder. With no message it gives -1,
    // so a test that expects 0 fails instead of reading from an empty list.
    std::int64_t finishedResult() const
    {
        const auto finished = m_parent.messagesOf(WM_SYNCH_FINISHED);
        return finished.empty() ? -1 : finished.front().lParam;
    }

    // Members are destroyed in reverse order: the support object goes first, then the config, the
    // configuration, the message recorder and last the phone link. Keep whatever Create receives
    // declared above m_support.
    PhoneLink m_link;
    MessageRecorder m_parent;
    std::unique_ptr<CConfiguration> m_configuration;
    platform::ComponentPtr<CConfig> m_config = CConfig::Create();
    CSynchSupport m_support;
    QStringList m_calls;
    std::vector<support::LogRecord> m_log;
    /// Every text that the run logged.
    QString m_logText;
};

} // namespace

// The second run is the real check on remembered state: if it took the contacts for new ones, the
// counts on either side would rise above 4.
TEST_P(WholeRun, ThePhonesContactsReachThePcAndTheNextRunChangesNothing)
{
    m_link.m_phone.seed(4);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m_support.GetResult(), 0);
    EXPECT_EQ(finishedResult(), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
    EXPECT_EQ(m_link.m_phone.dump(u"contacts"_qs).size(), 4);
    EXPECT_TRUE(m_link.m_handler.IsConnectionAllowed()) << "the session was closed";

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m_support.GetResult(), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 4u);
    EXPECT_EQ(m_link.m_phone.dump(u"contacts"_qs).size(), 4);
}

namespace {

/// The (family, given) names of the PC's cards, as python3-vobject reads them, and of the
/// phone's contacts in its own dump, as "family;given" lines sorted; empty when the reader fails.
QString namesOfBothSides(const std::map<QString, QStringList>& pcCards, const QJsonArray& phone)
{
    // The store keeps the bare property lines of a card, so each needs its BEGIN, VERSION and END
    // lines before vobject can read it.
    QByteArray cards;
    for (const auto& [uid, lines] : pcCards)
        cards += "BEGIN:VCARD\r\nVERSION:2.1\r\n" + lines.join(u"\r\n"_qs).toUtf8()
                 + "\r\nEND:VCARD\r\n";
    QJsonArray phoneNames;
    for (const QJsonValue& contact : phone) {
        QString given;
        QString family;
        // Within category 1, sub-type 2 is taken as the given name and 4 as the family name:
        // values "Robin" and "Renamed" become "Renamed;Robin". A contact with neither gives ";"
        // and still counts in the comparison.
        for (const QJsonValue& field : contact[u"fields"_qs].toArray()) {
            const int subType = field[u"subType"_qs].toInt();
            if (field[u"category"_qs].toInt() == 1 && subType == 2)
                given = field[u"value"_qs].toString();
            if (field[u"category"_qs].toInt() == 1 && subType == 4)
                family = field[u"value"_qs].toString();
        }
        phoneNames.append(family + u';' + given);
    }
    const QString cardsFile = support::writeFile(u"pc-cards.vcf"_qs, cards);
    const QString phoneFile = support::writeFile(
        u"phone-names.json"_qs, QJsonDocument(phoneNames).toJson(QJsonDocument::Compact));
    // Both lists are sorted, so order does not matter, but a missing or doubled name does. On a
    // difference sys.exit with a text writes it to standard error and ends with code 1, which puts
    // both lists into the failure message below.
    const support::Finished python = support::runPython(uR"(
import json, sys, vobject
pc = sorted('%s;%s' % (card.n.value.family, card.n.value.given)
            for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))
phone = sorted(json.load(open(sys.argv[2], encoding='utf-8')))
if pc != phone:
    sys.exit('pc %s, phone %s' % (pc, phone))
print('\n'.join(pc))
)"_qs,
                                                        {cardsFile, phoneFile});
    EXPECT_EQ(python.exitCode, 0) << python.errors.toStdString();
    return python.exitCode == 0 ? QString::fromUtf8(python.output).trimmed() : QString();
}

/// Deletes the phone's contact of that uid through the phone layer, as the phone's own address
/// book would, or with `replacement` writes that in its place; false when it could not.
bool changeOnPhone(const QString& serial, const QString& uid,
                   const std::optional<virtualphone::Contact>& replacement = std::nullopt)
{
    const auto contacts = phone::ContentConnection::open(serial, phone::Target::Contacts);
    if (!contacts)
        return false;
    const auto listed = contacts->list();
    const auto operation = contacts->begin();
    if (!listed || !operation)
        return false;
    for (const phone::CA_ITEM_ID& id : listed->ids()) {
        // The uid is built from its pointer and length, so it need not end in a null byte.
        const QByteArray itemUid(reinterpret_cast<const char*>(id.uid), int(id.uidLength));
        if (QString::fromLatin1(itemUid) != uid)
            continue;
        phone::Code written = phone::SARV_OK;
        if (replacement) {
            phone::CA_DATA_CONTACT record{};
            virtualphone::fillRecord(virtualphone::Content(*replacement), &record);
            written = operation->write(id, record);
            // Released after the write whatever its answer was, so a failed write does not keep
            // what fillRecord put into the record.
            virtualphone::releaseRecord(&record);
        } else {
            written = operation->remove(id);
        }
        // The commit is reached only when the single write or removal was accepted, and its own
        // first failure is checked too. The loop ends with the first matching uid; one that is not
        // listed falls through to false.
        return written == phone::SARV_OK && operation->commit().firstFailure() == phone::SARV_OK;
    }
    return false;
}

/// The family name of a contact in the phone's dump.
QString familyOf(const QJsonValue& contact)
{
    // Gives the first family name field found, or an empty string when the contact has none.
    for (const QJsonValue& field : contact[u"fields"_qs].toArray()) {
        if (field[u"category"_qs].toInt() == 1 && field[u"subType"_qs].toInt() == 4)
            return field[u"value"_qs].toString();
    }
    return {};
}

// Matches by prefix alone and the first hit in card order wins: "TEL" finds
// "TEL;CELL:+15557770000". Empty when no line matches.
QString firstLineOf(const QStringList& lines, const QString& prefix)
{
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

} // namespace

TEST_P(WholeRun, AnAddAChangeAndADeleteOnEachSideMeetInOneTwoWayRun)
{
    m_link.m_phone.seed(4);
    ASSERT_EQ(run(), 0) << "the first, slow run";
    // A reference to the engine's own store: edits made through it are the PC's changes for the
    // next run, and after that run it shows the result.
    std::map<QString, QStringList>& pc = engine(u"MEMB"_qs).store;
    ASSERT_EQ(pc.size(), 4u);

    // The PC changes the number of one contact, deletes another and adds a third.
    auto changed = pc.begin();
    const QString changedName = firstLineOf(changed->second, u"N"_qs);
    const QString oldNumber = firstLineOf(changed->second, u"TEL"_qs);
    // An empty number would not be found in the card, and replace() below must not be given the
    // index -1.
    ASSERT_FALSE(oldNumber.isEmpty());
    // Keeps everything up to and including the colon: in "TEL;CELL:+1555" the colon is at 8, so
    // left(9) gives "TEL;CELL:" and the new number follows.
    changed->second.replace(changed->second.indexOf(oldNumber),
                            oldNumber.left(oldNumber.indexOf(u':') + 1) + u"+15559990000"_qs);
    // The name is read before the erase, since it is needed afterwards to leave this contact out
    // on the phone's side.
    const QString deletedName = firstLineOf(std::next(pc.begin())->second, u"N"_qs);
    pc.erase(std::next(pc.begin()));
    // Added after the other two were picked: the map is ordered by uid, so a new key could
    // otherwise become its first or second entry.
    pc[u"pc-added"_qs] = {u"N:Newman;Pat"_qs, u"TEL;CELL:+15557770000"_qs};
    // The phone renames one of the other two, deletes the last and adds one of its own.
    QStringList others;
    QStringList otherUids;
    for (const QJsonValue& contact : m_link.m_phone.dump(u"contacts"_qs)) {
        const QString family = familyOf(contact);
        // Leaves out the two contacts the PC has touched, so no contact is changed on both sides
        // and no conflict arises. An empty family name is contained in every string, so such a
        // contact would be dropped here and the size check below would fail.
        if (!changedName.contains(family) && !deletedName.contains(family)) {
            others << family;
            otherUids << contact[u"uid"_qs].toString();
        }
    }
    ASSERT_EQ(others.size(), 2);
    virtualphone::Contact renamed;
    renamed.add(phone::field::kLastName, u"Renamed"_qs);
    renamed.add(phone::field::kFirstName, u"Robin"_qs);
    ASSERT_TRUE(changeOnPhone(m_link.m_phone.serial(), otherUids[0], renamed));
    const QString phoneDeleted = others[1];
    ASSERT_TRUE(changeOnPhone(m_link.m_phone.serial(), otherUids[1]));
    m_link.m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phoneadd;Sam\r\n"
                                         "TEL;CELL:+15556660000\r\nEND:VCARD\r\n");

    // The deletion is more than the profile lets pass unasked: the user says delete.
    auto* sink = new support::RecordingSink;
    // The answer is queued beforehand because the question comes in the middle of the run. The
    // value is 0x10002, with kDeleteChoice in the low word.
    sink->choices.push_back((1 << 16) | kDeleteChoice);
    ASSERT_EQ(run(1, sink), 0) << "the two-way run";
    // Proves that the question was really put; otherwise the queued answer could have gone unused.
    EXPECT_TRUE(m_calls.contains(u"Query"_qs));
    EXPECT_EQ(m_support.GetResult(), 0) << m_logText.toStdString();
    const QJsonArray phone = m_link.m_phone.dump(u"contacts"_qs);
    // Four seeded contacts, less one deleted on each side, plus one added on each side, make 4
    // again. The count alone would hide a missed change, so the names and numbers are checked as
    // well.
    EXPECT_EQ(phone.size(), 4);
    EXPECT_EQ(pc.size(), 4u);
    const QString names = namesOfBothSides(pc, phone);
    EXPECT_TRUE(names.contains(u"Newman;Pat"_qs)) << names.toStdString();
    EXPECT_TRUE(names.contains(u"Phoneadd;Sam"_qs)) << names.toStdString();
    const QString phoneText = QString::fromUtf8(QJsonDocument(phone).toJson());
    EXPECT_TRUE(phoneText.contains(u"+15559990000"_qs)) << "the changed number reached the phone";
    EXPECT_FALSE(phoneText.contains(oldNumber.mid(oldNumber.indexOf(u':') + 1)));
    // Cuts an N line down to the form namesOfBothSides returns: "N:Newman;Pat;;;" becomes
    // "Newman;Pat".
    const QString familyAndGiven =
        changedName.mid(changedName.indexOf(u':') + 1).section(u';', 0, 1);
    EXPECT_TRUE(names.contains(familyAndGiven)) << changedName.toStdString();
    // The semicolon closes the family part, so a longer family name that merely begins with the
    // same text does not match.
    EXPECT_FALSE(names.contains(phoneDeleted + u';')) << "deleted on the phone";
    EXPECT_TRUE(names.contains(u"Renamed;Robin"_qs)) << "renamed on the phone";
    EXPECT_FALSE(names.contains(others[0] + u';'));

    EXPECT_EQ(run(), 0) << "a third run";
    EXPECT_EQ(m_link.m_phone.dump(u"contacts"_qs).size(), 4);
    EXPECT_EQ(pc.size(), 4u);
}

TEST_P(WholeRun, AConflictSettledForThePcIsWrittenToThePhoneOnceAndThenLeftAlone)
{
    // The two ends of a range of log types. No record of the last run may fall within it, that is,
    // have type 2, 3, 4 or 5.
    constexpr std::int16_t kLogAdd = 2;
    constexpr std::int16_t kLogConflict = 5;
    m_link.m_phone.seed(1);
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
        setup.SetPrefChar(1, syncmodel::kContacts, 65001);
        setup.SetDataConflictMode(syncmodel::kContacts, 1);
    });
    ASSERT_EQ(run(), 0);
    std::map<QString, QStringList>& pc = engine(u"MEMB"_qs).store;
    ASSERT_EQ(pc.size(), 1u);
    const QJsonArray before = m_link.m_phone.dump(u"contacts"_qs);
    ASSERT_EQ(before.size(), 1);

    // Both sides change the one contact's name.
    QStringList& card = pc.begin()->second;
    card.replace(card.indexOf(firstLineOf(card, u"N"_qs)), u"N:Pcside;Pat"_qs);
    virtualphone::Contact renamed;
    renamed.add(phone::field::kLastName, u"Phoneside"_qs);
    renamed.add(phone::field::kFirstName, u"Pat"_qs);
    // Made before the run, so that the run finds the same contact changed on both sides.
    ASSERT_TRUE(changeOnPhone(m_link.m_phone.serial(), before[0][u"uid"_qs].toString(), renamed));
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(familyOf(m_link.m_phone.dump(u"contacts"_qs)[0]), u"Pcside"_qs) << "the PC won";

    // Nothing changed since: neither side is written again.
    const QJsonArray settled = m_link.m_phone.dump(u"contacts"_qs);
    // Counted after the settling run, so only writes of the next run can raise it. The phone's
    // side is compared as a whole dump, which also shows a rewrite that leaves the number of
    // contacts alone but alters a field.
    const int pcWrites = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(m_link.m_phone.dump(u"contacts"_qs), settled);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), pcWrites);
    for (const support::LogRecord& record : m_log) {
        EXPECT_TRUE(record.type < kLogAdd || record.type > kLogConflict)
            << "logged " << record.type << " on side " << record.numbers[1] << ": "
            << record.text.toStdString();
    }
}

TEST_P(WholeRun, AStalledPhoneIsStoppedAndTheNextRunSucceeds)
{
    m_link.m_phone.seed(2);
    m_link.m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});
    // The sink is owned by run() from here on. The direct answer is not examined; the outcome is
    // judged by GetResult, the finished message and the log.
    run(1, new SinkThatStopsWhileReading);
    EXPECT_NE(m_support.GetResult(), 0);
    EXPECT_NE(finishedResult(), 0);
    // The server takes the transport's error text into the run's log.
    EXPECT_TRUE(m_logText.contains(u"SARVSAGetPackage(*** ABORTED ***)"_qs))
        << m_logText.toStdString();

    // The fault stays set on the phone until cleared, and the same fixture objects serve the
    // second run, so this shows that they can be used again after a stop.
    m_link.m_phone.clearFaults();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m_support.GetResult(), 0) << "the failure of the run before is not kept";
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
}

TEST_P(WholeRun, ARunThatGoesOnToFilesAnswersForTheFileEngine)
{
    // Without the file and folder control, the contacts run and then the file step fails. The
    // control's class is taken out of the registry, since a whole build of the suite installs it.
    ASSERT_TRUE(platform::Registry::machine().removeKey(kFileFolderClassKey));
    ASSERT_FALSE(platform::Registry::machine().hasKey(kFileFolderClassKey));
    // The configuration object was made in SetUp, before this write, so the expected failure also
    // shows that the run sees settings changed since then.
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.ModifyDataTypes(syncmodel::kFilesEnabledBit, 0);
    });
    m_link.m_phone.seed(1);
    EXPECT_EQ(run(), syncmodel::E_FAIL);
    // The contact has arrived although the run as a whole answers E_FAIL: the later step's failure
    // does not undo the contacts.
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_EQ(m_support.GetResult(), syncmodel::E_FAIL);
    // Exactly one finished message, though the run goes through more than one step.
    EXPECT_EQ(m_parent.messagesOf(WM_SYNCH_FINISHED).size(), 1u);
}

// Each of the five WholeRun tests runs once per dialect, ten runs of test bodies in all.
INSTANTIATE_TEST_SUITE_P(Dialects, WholeRun,
                         testing::Values(Dialect{"1.2", "wbxml"}, Dialect{"1.1", "xml"}));

TEST(RunFailures, ASettingsFileThatCannotBeReadFailsTheRun)
{
    PhoneLink link;
    ASSERT_TRUE(link.connectPhone());
    MessageRecorder parent;
    CConfiguration configuration(u"/nonexistent/partnership.SML"_qs);
    const platform::ComponentPtr<CConfig> config = CConfig::Create();
    config->SetConfiguration(&configuration);
    CSynchSupport support;
    support.Create(parent.handle(), config.get(), link.m_transport.get());
    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    EXPECT_EQ(support.RunSync(1, kFromMainWindow, sink.get()), syncmodel::E_FAIL);
    // The failure must be visible in three places: the answer of RunSync, the stored result and
    // the finished message.
    EXPECT_LT(support.GetResult(), 0) << "a run that could not start is no success";
    // Fatal, because front() on the next line needs at least one message.
    ASSERT_TRUE(support::waitUntil([&] { return !parent.messagesOf(WM_SYNCH_FINISHED).empty(); }));
    EXPECT_LT(parent.messagesOf(WM_SYNCH_FINISHED).front().lParam, 0);
    // Even a run that cannot start opens the sink, shows completion and closes it, each exactly
    // once.
    EXPECT_EQ(sink->count(u"Init"_qs), 1);
    EXPECT_EQ(sink->count(u"ShowComplete"_qs), 1);
    EXPECT_EQ(sink->count(u"Term2"_qs), 1);
}

namespace {

class TaskSummary : public synchtest::SynchTest
{
protected:
    // Builds a control of its own with no parent window and no transport, as nothing is
    // synchronised. Call it after writeProfile, since the configuration is made from the profile
    // here.
    QString summary()
    {
        CConfiguration configuration(m_profile);
        const platform::ComponentPtr<CConfig> config = CConfig::Create();
        config->SetConfiguration(&configuration);
        CSynchSupport support;
        support.Create({}, config.get(), nullptr);
        return support.BuildTaskSummary();
    }
};

} // namespace

TEST_F(TaskSummary, ListsEachApplicationWithItsCategoriesAndEscapesTheTexts)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        // Every type in the range is switched off first, so only those enabled below can appear in
        // the summary.
        for (int type = syncmodel::kAppointments; type <= syncmodel::kNotes; ++type)
            setup.SetDataTypeEnabled(type, 0);
        for (int type = 0; type <= 3; ++type) {
            setup.SetApplicationKey(1, type, u"MEMA"_qs);
            setup.SetDataTypeEnabled(type, 1);
        }
        // Types 0 to 3 belong to MEMA, while email and bookmarks belong to MEMB. Six enabled types
        // thus fall into two applications, which is the count of pim-app elements expected below.
        setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
        setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
        setup.SetApplicationKey(1, syncmodel::kBookmarks, u"MEMB"_qs);
        setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
        setup.SetBookmarkRoot(u"R&D"_qs);
        setup.SetFolderMask(0xF);
        setup.SetExcludeAttachments(0);
        // The limit is set as 10240 and appears in the summary as 10, that is, divided by 1024.
        setup.SetSizeLimits(0, 0, 10240);
        setup.SetLastSynchronisedDate(u"20090105T143000"_qs);
        // The cast keeps the bit pattern in a signed value, and the summary must print it as
        // 0x80004005, not as a negative number.
        setup.SetLastAppResult(std::int32_t(0x80004005u));
    });
    const QString text = summary();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith(u"<?xml version=\"1.0\" encoding=\"utf-8\" ?><task-summary>"
                                u"<last-sync>20090105T143000</last-sync>"
                                u"<last-result>0x80004005</last-result><pim-app name = \""_qs))
        << text.toStdString();
    const qsizetype calendar = text.indexOf(u"<category name=\"Calendar\">"_qs);
    const qsizetype email = text.indexOf(u"<category name=\"Email\">"_qs);
    // indexOf gives -1 for a text that is absent, so the test for a positive position covers a
    // missing Calendar and the second comparison a missing Email.
    EXPECT_TRUE(calendar > 0 && email > calendar);
    EXPECT_EQ(text.count(u"<pim-app "_qs), 2);
    EXPECT_TRUE(text.contains(u"<folder>Inbox</folder><folder>Outbox</folder><folder>Draft</folder>"
                              u"<folder>Sent</folder><attachments>false</attachments>"
                              u"<limit>10</limit>"_qs));
    EXPECT_TRUE(text.contains(u"<root>R&amp;D</root>"_qs));

    // xmllint reads the summary from standard input and reports by its exit code whether it is
    // well formed. A bare ampersand from "R&D" would fail here.
    const support::Finished lint = support::run("xmllint", {"--noout", "-"}, text.toUtf8());
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
}
