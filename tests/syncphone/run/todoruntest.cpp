// Whole synchronisations of a to-do through Synch.Control with the virtual phone's SyncML client,
// which keeps whether a to-do is done but no time of completion and declares only its status:
// a to-do that the PC marks done reaches the phone done, one that the phone's user opens again
// loses the PC's time of completion, and one that the phone's user marks done is done on the PC.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "support/files.h"
#include "support/pczone.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

constexpr std::int16_t kCalendarStoreType = 0x11;

class TodoRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kToDos, 1);
            setup.SetApplicationKey(0, syncmodel::kToDos, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kToDos, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kToDos, 65001);
        });
        smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
            syncml.SetServerLocURI(u"Harvane"_qs);
            syncml.GetServerStores()->SetServerDataStore(syncmodel::kCalendarStore, u"Calendar"_qs,
                                                         kCalendarStoreType);
            auto& client = syncml.editBlock().clientDataStore[syncmodel::kCalendarStore];
            const QString database = u"./Calendar"_qs;
            std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase), u'\0');
            std::copy(database.utf16(), database.utf16() + database.size(), client.clientDatabase);
            client.dataType = kCalendarStoreType;
        });
    }

    void TearDown() override { m_zone.reset(); }

    void run(QByteArrayList* sent = nullptr)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        EXPECT_EQ(results.inOrder, (std::vector<std::int64_t>{0, 0}));
        if (sent)
            *sent = transport.sent();
    }

    /// The phone's one to-do, as its dump shows it.
    QJsonObject phoneTodo() const
    {
        const QJsonArray calendar = m_phone.dump(u"calendar"_qs);
        EXPECT_EQ(calendar.size(), 1);
        return calendar.at(0).toObject();
    }

    bool isDoneOnThePhone() const { return phoneTodo().value(u"status"_qs).toInt() != 0; }

    /// The COMPLETED lines of the PC side's one to-do.
    QStringList pcCompletion()
    {
        auto& store = engine(u"MEMB"_qs).store;
        EXPECT_EQ(store.size(), 1u);
        return store.empty() ? QStringList() : store.begin()->second.filter(u"COMPLETED:"_qs);
    }

    /// A run after the last carries nothing: the PC's engine writes nothing and the phone's
    /// to-do stays as it is.
    void expectTheNextRunWritesNothing()
    {
        const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
        const QJsonObject todo = phoneTodo();
        QByteArrayList sent;
        run(&sent);
        EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
        EXPECT_EQ(phoneTodo(), todo);
        EXPECT_FALSE(sent.join().contains("BEGIN:VTODO")) << sent.join().toStdString();
    }

    /// The phone's user gives its to-do the state, summary and due time, none where it is empty,
    /// on the phone.
    void editOnThePhone(const QByteArray& status, const QByteArray& summary = "Buy paint",
                        const QByteArray& due = "20270120T160000Z")
    {
        const QByteArray dueLine = due.isEmpty() ? QByteArray() : "DUE:" + due + "\r\n";
        const QString path = support::writeFile(
            QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"todo-edit.vcs"_qs),
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:" + summary + "\r\n" + dueLine
                + "STATUS:" + status + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        m_phone.run(u"edit"_qs, {phoneTodo().value(u"uid"_qs).toString(), path});
    }

    /// A to-do that the PC holds done by the time it was done alone, with no date, reaches the
    /// phone done; `runAgain` makes each run after the first. The PC keeps its time while the phone
    /// holds the to-do done, through its user's change of the summary too, and loses it once its
    /// user opens the to-do.
    void expectThePcsTimeKeptUntilThePhonesUserOpensIt(const std::function<void()>& runAgain)
    {
        engine(u"MEMB"_qs).store = {
            {u"t1"_qs, {u"SUMMARY:Sweep the yard"_qs, u"COMPLETED:20270102T170000"_qs}}};
        run();
        ASSERT_TRUE(isDoneOnThePhone());

        ASSERT_NO_FATAL_FAILURE(runAgain());
        EXPECT_EQ(pcCompletion(), QStringList{u"COMPLETED:20270102T170000"_qs});
        EXPECT_TRUE(isDoneOnThePhone());

        editOnThePhone("COMPLETED", "Sweep the whole yard", {});
        ASSERT_NO_FATAL_FAILURE(runAgain());
        EXPECT_EQ(pcCompletion(), QStringList{u"COMPLETED:20270102T170000"_qs});
        EXPECT_TRUE(
            engine(u"MEMB"_qs).store.begin()->second.contains(u"SUMMARY:Sweep the whole yard"_qs));
        expectTheNextRunWritesNothing();

        editOnThePhone("NEEDS ACTION", "Sweep the whole yard", {});
        ASSERT_NO_FATAL_FAILURE(runAgain());
        EXPECT_EQ(pcCompletion(), QStringList()) << "an open to-do has no time of completion";
        EXPECT_FALSE(isDoneOnThePhone());
    }

    support::VirtualPhone m_phone;
    std::optional<support::PcZone> m_zone;
};

const QStringList kDoneOnThePc{u"SUMMARY:Buy paint"_qs, u"DUE:20270120T170000"_qs,
                               u"COMPLETED:20270119T093000"_qs};
const QStringList kDoneWithNoDate{u"SUMMARY:Buy paint"_qs, u"COMPLETED:20270102T170000"_qs};

TEST_P(TodoRunTest, ADoneTodoOfThePcReachesThePhoneDoneWithoutItsTimeOfCompletion)
{
    engine(u"MEMB"_qs).store = {{u"t1"_qs, kDoneOnThePc}};
    QByteArrayList sent;
    run(&sent);
    EXPECT_TRUE(isDoneOnThePhone());
    const QByteArray messages = sent.join();
    EXPECT_TRUE(messages.contains("STATUS:COMPLETED")) << messages.toStdString();
    EXPECT_FALSE(messages.contains("COMPLETED:2027")) << "the phone declares no completion time";
    expectTheNextRunWritesNothing();

    // The PC's user opens it again: the phone's to-do is open.
    engine(u"MEMB"_qs).store.begin()->second.removeAll(u"COMPLETED:20270119T093000"_qs);
    run();
    EXPECT_FALSE(isDoneOnThePhone());
}

TEST_P(TodoRunTest, APhonesUserOpensATodoAgainAndMarksItDoneAndThePcFollows)
{
    engine(u"MEMB"_qs).store = {{u"t1"_qs, kDoneOnThePc}};
    run();
    ASSERT_TRUE(isDoneOnThePhone());

    editOnThePhone("NEEDS ACTION");
    run();
    EXPECT_EQ(pcCompletion(), QStringList()) << "an open to-do has no time of completion";

    // The phone keeps no time, so the PC takes the due time as the to-do's completion.
    editOnThePhone("COMPLETED");
    run();
    EXPECT_EQ(pcCompletion(), QStringList{u"COMPLETED:20270120T170000"_qs});
    EXPECT_TRUE(isDoneOnThePhone());
    expectTheNextRunWritesNothing();
}

TEST_P(TodoRunTest, AnEditOnThePhoneKeepsThePcsTimeOfCompletion)
{
    engine(u"MEMB"_qs).store = {{u"t1"_qs, kDoneOnThePc}};
    run();
    editOnThePhone("COMPLETED", "Buy white paint");
    run();
    EXPECT_EQ(pcCompletion(), QStringList{u"COMPLETED:20270119T093000"_qs});
    EXPECT_TRUE(engine(u"MEMB"_qs).store.begin()->second.contains(u"SUMMARY:Buy white paint"_qs));
    expectTheNextRunWritesNothing();
}

// Done by the time it was done alone, with no status and no date: the phone's report of it gives
// no time, due or completion, and only its opening takes the PC's time away.
TEST_P(TodoRunTest, ATodoWithNoDateKeepsThePcsTimeOfCompletionUntilThePhonesUserOpensIt)
{
    expectThePcsTimeKeptUntilThePhonesUserOpensIt([this] { run(); });
}

// A run that starts afresh compares the phone's whole to-do with the PC's: one still done there by
// its status keeps the PC's time, through its user's change too, and one opened there loses it.
TEST_P(TodoRunTest, ARunAfreshKeepsThePcsTimeOfATodoWithNoDateUntilThePhonesUserOpensIt)
{
    expectThePcsTimeKeptUntilThePhonesUserOpensIt([this] {
        ASSERT_TRUE(smlservertest::forgetClientAnchors(m_profile, {syncmodel::kCalendarStore}));
        run();
    });
}

// The PC's user opens a done to-do again while the phone's user changes its summary, between the
// same two runs: each side keeps the other's change, with a due date and without one, in a run
// that goes on from the last and in one that starts afresh.
class TodoReopenTest : public TodoRunTest
{
protected:
    enum class Second { GoesOn, StartsAfresh };

    void reopenOnThePcWhileThePhonesUserRenamesIt(const QStringList& done, const QByteArray& due,
                                                  Second second = Second::GoesOn)
    {
        engine(u"MEMB"_qs).store = {{u"t1"_qs, done}};
        run();
        ASSERT_TRUE(isDoneOnThePhone());

        QStringList& pcTodo = engine(u"MEMB"_qs).store.begin()->second;
        pcTodo = pcTodo.filter(QRegularExpression(u"^(?!COMPLETED:)"_qs));
        editOnThePhone("COMPLETED", "Buy white paint", due);
        if (second == Second::StartsAfresh) {
            ASSERT_TRUE(smlservertest::forgetClientAnchors(m_profile, {syncmodel::kCalendarStore}));
        }
        run();
        const QStringList& pcAfter = engine(u"MEMB"_qs).store.begin()->second;
        const std::string pcText = pcAfter.join(u'\n').toStdString();
        EXPECT_EQ(pcCompletion(), QStringList()) << "the PC's user opened it";
        EXPECT_FALSE(pcAfter.contains(u"STATUS:COMPLETED"_qs)) << pcText;
        EXPECT_TRUE(pcAfter.contains(u"SUMMARY:Buy white paint"_qs)) << pcText;
        // The phone says by vCalendar's words whether it is done: no mark of its own reaches
        // the PC's store, to come back to it as the phone last gave it.
        EXPECT_EQ(pcAfter.filter(QRegularExpression(u"^X-"_qs)), QStringList());
        EXPECT_FALSE(isDoneOnThePhone());
        EXPECT_EQ(phoneTodo().value(u"subject"_qs).toString(), u"Buy white paint"_qs);
        expectTheNextRunWritesNothing();
    }
};

TEST_P(TodoReopenTest, WithADueDate)
{
    reopenOnThePcWhileThePhonesUserRenamesIt(kDoneOnThePc, "20270120T160000Z");
}

TEST_P(TodoReopenTest, WithNoDate)
{
    reopenOnThePcWhileThePhonesUserRenamesIt(kDoneWithNoDate, {});
}

TEST_P(TodoReopenTest, WithADueDateInARunAfresh)
{
    reopenOnThePcWhileThePhonesUserRenamesIt(kDoneOnThePc, "20270120T160000Z",
                                             Second::StartsAfresh);
}

TEST_P(TodoReopenTest, WithNoDateInARunAfresh)
{
    reopenOnThePcWhileThePhonesUserRenamesIt(kDoneWithNoDate, {}, Second::StartsAfresh);
}

const auto kDialects =
    ::testing::Values(Dialect{0x11, false, "SyncML11Xml"}, Dialect{0x12, true, "SyncML12Wbxml"});
const auto kDialectName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Dialects, TodoRunTest, kDialects, kDialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, TodoReopenTest, kDialects, kDialectName);

} // namespace
