// A sync task as the sync application starts it: "Synch.Control" created by ProgID, BeginTask
// with a recording sink and a transport, the parent window told of the end; the synchronizer run
// directly with two PC engines; failures at the start; the registration of the library's classes.

#include "fakeconnection.h"

#include "support/engines/recordingsink.h"
#include "support/engines/taskparent.h"
#include "synch/synchfixture.h"

#include "syncapi/taskcontrol.h"

#include "syncmodel/setup/synchsetup.h"

#include "support/surroundings.h"
#include "support/wait.h"

#include "platform/componentfactory.h"
#include "platform/event.h"
#include "platform/library.h"
#include "platform/messages/windowmessages.h"
#include "platform/registry.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;
using namespace synccontroltest;
using support::RecordingSink;

namespace {

// Cast to the signed 32-bit type of the results, failures become negative: 0x80070057 is
// -2147024809. The tests that only check for a value below 0 rely on this.
constexpr std::int32_t kInvalidArgument = std::int32_t(0x80070057u);
constexpr std::int32_t kFailure = std::int32_t(0x80004005u);

// Passed to writeProfile to fill in the profile. The keys for sides 0 and 1 are the names by which
// the tests reach the two stores through engine().
void contactsOnly(syncmodel::CSynchSetup& setup)
{
    setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    setup.SetApplicationKey(0, syncmodel::kContacts, u"MEMA"_qs);
    setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
}

class TaskTest : public synchtest::SynchTest
{
protected:
    static ComponentPtr<ITaskControl> createControl()
    {
        return createComponent(u"Kavrel.Quenlo.Synch.Control"_qs).as<ITaskControl>();
    }

    /// One task to its close-down: the messages the parent got.
    std::vector<support::TaskParentWindow::Message>
    runTask(FakeConnection& transport, std::int32_t userStarted, const QString& path)
    {
        // Declared before the control, so it is destroyed after it and the window is still there
        // while the control goes away.
        support::TaskParentWindow parent;
        auto control = createControl();
        // ASSERT cannot be used in a function that returns a value, hence the check and the early
        // return. The empty list then fails the size check in expectEnd.
        EXPECT_TRUE(control);
        if (!control)
            return {};
        // 0 only means that the task was accepted. A missing profile or an unknown device type
        // also gets 0 here and shows its failure in the parent's messages.
        EXPECT_EQ(
            control->BeginTask(parent.handle(), path, userStarted, 0, m_sink.get(), &transport), 0);
        EXPECT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
        // The stamp follows the close-down message on the task's thread.
        support::processPendingEvents();
        return parent.messages;
    }

    // Reads the profile into a fresh setup, so the answer is what the task wrote there and not
    // what it held in memory.
    QString lastSynchronised()
    {
        syncmodel::CSynchSetup setup;
        readProfile(setup);
        return setup.GetLastSynchronisedDate();
    }

    // One sink serves the whole test, so its counts and log add up when a test runs several tasks.
    ComponentPtr<RecordingSink> m_sink{new RecordingSink};
};

// Expects the finished message before the close-down message, both with the same result. The
// ASSERT guards the indexing below it, but leaves only this function; the calling test goes on.
void expectEnd(const std::vector<support::TaskParentWindow::Message>& messages, std::int64_t result)
{
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, kTaskFinishedMessage);
    EXPECT_EQ(messages[1].number, kTaskCloseDownMessage);
    EXPECT_EQ(messages[0].lParam, result);
    EXPECT_EQ(messages[1].lParam, result);
}

TEST_F(TaskTest, ADirectPhoneIsSynchronisedOnAWorkerAndTheProfileStamped)
{
    writeProfile(contactsOnly);
    // Each side starts with one contact the other lacks, so a run in both directions leaves two in
    // each store: 1 + 1 = 2.
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs, u"TEL;CELL:111"_qs}}};
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Loe;Lia"_qs, u"TEL;HOME:333"_qs}}};
    FakeConnection transport;

    expectEnd(runTask(transport, 1, m_profile), 0);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), 2u);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
    EXPECT_FALSE(lastSynchronised().isEmpty());
    // The session the task opened is closed on this road too, and phones may start again.
    EXPECT_EQ(transport.opened, 1);
    EXPECT_EQ(transport.closed, 1);
    EXPECT_EQ(transport.allowed, 1);
    // The last handle the transport was given is 0, so it keeps no window of a task that has
    // ended.
    EXPECT_EQ(transport.controlWindow, 0);
    // The synchronisation runs on a worker, yet the noted calls must come on the thread that made
    // the transport.
    EXPECT_EQ(transport.foreignCalls, 0);
    // The first stage follows the start: session opened, synchronizer made, synchronising.
    for (const char16_t* stage :
         {u"SetStageValue(0,1)", u"SetStageValue(0,2)", u"SetStageValue(0,3)"})
        EXPECT_EQ(m_sink->count(QString::fromUtf16(stage)) > 0, true)
            << QString::fromUtf16(stage).toStdString();

    // A second task in the same process finds nothing to change.
    const int writesBefore = engine(u"MEMA"_qs).count(u"WriteSource"_qs);
    FakeConnection again;
    expectEnd(runTask(again, 1, m_profile), 0);
    // The engine's count still holds the first run's calls, so it is compared with the earlier
    // figure and not with 0.
    EXPECT_EQ(engine(u"MEMA"_qs).count(u"WriteSource"_qs), writesBefore);
}

TEST_F(TaskTest, AMissingProfileFailsBothMessagesAndStaysMissing)
{
    const QString missing = support::scratchPath(u"missing.qsf"_qs);
    FakeConnection transport;
    expectEnd(runTask(transport, 1, missing), kInvalidArgument);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The profile is checked before the session is opened, so there is nothing to close on this
    // path.
    EXPECT_EQ(transport.opened, 0);
}

TEST_F(TaskTest, AnUnknownDeviceTypeFailsAfterOpeningTheSession)
{
    writeProfile(contactsOnly);
    FakeConnection transport;
    transport.deviceType = 0;
    expectEnd(runTask(transport, 1, m_profile), kFailure);
    // Unlike a missing profile, the device type is turned down only once the session is open, so
    // this failure has to close it again.
    EXPECT_EQ(transport.opened, 1);
    EXPECT_EQ(transport.closed, 1);
}

TEST_F(TaskTest, APhoneStartedTaskThatCannotStartReleasesTheTransport)
{
    NamedEvent terminated(u"Kavrel.Quenlo.Synch.Terminated.Event"_qs);
    FakeConnection transport;
    // The same failure is run twice and differs only in userStarted: with 1 the event stays unset,
    // with 0 it is set.
    runTask(transport, 1, support::scratchPath(u"missing.qsf"_qs));
    EXPECT_FALSE(terminated.isSet());
    expectEnd(runTask(transport, 0, support::scratchPath(u"missing.qsf"_qs)), kInvalidArgument);
    EXPECT_TRUE(terminated.isSet());
}

TEST_F(TaskTest, AFailingSynchronisationIsReportedAsSuch)
{
    writeProfile(contactsOnly);
    // Makes the first side's Init fail. The test fixes only that the result is negative and the
    // same in both messages, not which code it is.
    engine(u"MEMA"_qs).answers[u"Init"_qs] = kFailure;
    FakeConnection transport;
    const auto messages = runTask(transport, 1, m_profile);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_LT(messages[0].lParam, 0);
    EXPECT_EQ(messages[1].lParam, messages[0].lParam);
    EXPECT_TRUE(lastSynchronised().isEmpty()) << "a failed task does not date the partnership";
}

TEST_F(TaskTest, AnUnregisteredSynchronizerFailsTheTaskAndLeavesNoStamp)
{
    writeProfile(contactsOnly);
    // The user's classes come before the machine's: both ProgIDs name a class that is nowhere.
    const Registry user = Registry::user();
    const QStringList progIds = {u"Software\\Classes\\Kavrel.Quenlo.Synch.ISynch2"_qs,
                                 u"Software\\Classes\\Kavrel.Quenlo.Synch.ISynchU"_qs};
    for (const QString& progId : progIds)
        user.setValue(progId + u"\\CLSID"_qs, {}, u"{5D1E0B7A-0000-4000-8000-00000000DEAD}"_qs);
    FakeConnection transport;
    const auto messages = runTask(transport, 1, m_profile);
    // The overrides are removed before the first ASSERT. If one failed earlier, the test would
    // return with them in place and later tasks would find no synchronizer.
    for (const QString& progId : progIds)
        user.removeKey(progId);

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_LT(messages[0].lParam, 0);
    EXPECT_EQ(messages[1].lParam, messages[0].lParam);
    EXPECT_TRUE(lastSynchronised().isEmpty());
    EXPECT_EQ(transport.closed, 1);
}

TEST_F(TaskTest, ACancelledRunEndsWithItsCode)
{
    writeProfile(contactsOnly);
    m_sink->cancel = true;
    FakeConnection transport;
    const auto messages = runTask(transport, 1, m_profile);
    ASSERT_EQ(messages.size(), 2u);
    // E_ABORT reaches the parent as it is, distinct from the general failure 0x80004005.
    EXPECT_EQ(messages[0].lParam, std::int32_t(0x80004004u));
}

TEST_F(TaskTest, ASyncMLPhoneThatCannotBeAlertedFailsTheTask)
{
    writeProfile(contactsOnly);
    FakeConnection transport;
    transport.deviceType = kDeviceTypeOmaDs;
    // sendResult keeps its failing default, so the alert is tried but does not get out. The parent
    // sees E_NOINTERFACE, not the 0x80004005 that the transport returned.
    expectEnd(runTask(transport, 1, m_profile), std::int32_t(0x80004002u));
    EXPECT_GE(transport.sent, 1);
    EXPECT_EQ(transport.closed, 1);
    EXPECT_EQ(transport.allowed, 1);
}

TEST_F(TaskTest, AConnectionErrorEndsARunningSession)
{
    writeProfile(contactsOnly);
    FakeConnection transport;
    transport.deviceType = kDeviceTypeOmaDs;
    // Sending has to succeed here, or the session would end by itself before the connection error
    // is posted.
    transport.sendResult = 0;
    support::TaskParentWindow parent;
    auto control = createControl();
    ASSERT_TRUE(control);
    // BeginTask is called directly because runTask returns only after the close-down, and this
    // test has to act in mid-run.
    ASSERT_EQ(control->BeginTask(parent.handle(), m_profile, 1, 0, m_sink.get(), &transport), 0);
    ASSERT_TRUE(support::waitUntil([&] { return transport.sent > 0; }));

    // The transport's status reaches the user while the session runs.
    const WindowHandle window(std::uint32_t(transport.controlWindow));
    ASSERT_TRUE(postMessage(window, kTransportNotifyMessage, 11, 12023));
    ASSERT_TRUE(support::waitUntil([&] { return m_sink->count(u"SetSynchText"_qs) > 0; }));

    // The phone went away: the transport tells the task's window.
    ASSERT_TRUE(postMessage(WindowHandle(std::uint32_t(transport.controlWindow)),
                            kTransportNotifyMessage, 10, 4006));
    ASSERT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
    ASSERT_EQ(parent.messages.size(), 2u);
    // The connection error ends the task with E_UNEXPECTED; the 4006 from the message is not the
    // result.
    EXPECT_EQ(parent.messages[0].lParam, std::int32_t(0x8000FFFFu));
    EXPECT_GE(m_sink->logged(8), 1);
    EXPECT_EQ(transport.closed, 1);
}

TEST_F(TaskTest, AConnectionErrorWithoutAServerEngineChangesNothing)
{
    writeProfile(contactsOnly);
    engine(u"MEMA"_qs).store = {{u"a1"_qs, {u"N:Doe;Jane"_qs}}};
    FakeConnection transport;
    support::TaskParentWindow parent;
    auto control = createControl();
    ASSERT_TRUE(control);
    ASSERT_EQ(control->BeginTask(parent.handle(), m_profile, 1, 0, m_sink.get(), &transport), 0);

    // A phone synchronised directly has no server engine to end.
    const WindowHandle window(std::uint32_t(transport.controlWindow));
    // sendMessage returns only when the window has dealt with the message, so the error arrives
    // before the wait for the end begins. The handle is read right after BeginTask, which must
    // have given it to the transport by then.
    EXPECT_EQ(sendMessage(window, kTransportNotifyMessage, 10, 4006), 1);
    ASSERT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
    support::processPendingEvents();
    expectEnd(parent.messages, 0);
    EXPECT_EQ(m_sink->logged(8), 0);
    // The contact from MEMA still reached the empty MEMB, so the run went on to its normal end.
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
}

TEST_F(TaskTest, TheLoggingLevelAsksForSettingsSnapshotsAndTimings)
{
    writeProfile(contactsOnly);
    Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs, u"LoggingLevel"_qs,
                               0xA000);
    FakeConnection transport;
    expectEnd(runTask(transport, 1, m_profile), 0);

    QStringList titles;
    for (const auto& record : m_sink->log) {
        // The type goes in front of the title, so an entry such as "12 MEMA Setup (Control)"
        // matches only if both are right.
        if (record.type == 12 || record.type == 14 || record.type == 15)
            titles << QString::number(record.type) + u' ' + record.title;
    }
    // Each side's application is logged once, however many data types it serves.
    for (const char16_t* title :
         {u"12 Synch Setup (Control)", u"12 Property Maps (Control)", u"12 MEMA Setup (Control)",
          u"12 MEMB Setup (Control)", u"14 Pellory Synch Timings"})
        EXPECT_EQ(titles.count(QString::fromUtf16(title)), 1)
            << titles.join(u", "_qs).toStdString();
    EXPECT_GE(m_sink->logged(15), 1);
}

TEST_F(TaskTest, ATaskWithoutSinkIsRefused)
{
    auto control = createControl();
    ASSERT_TRUE(control);
    FakeConnection transport;
    // This refusal comes from the call itself; with a parent of 0 there is no window to tell.
    EXPECT_EQ(control->BeginTask(0, m_profile, 1, 0, nullptr, &transport), kInvalidArgument);
}

TEST_F(TaskTest, ReleasedInMidRunTheWorkerEndsFirst)
{
    writeProfile(contactsOnly);
    // 300 contacts give the worker enough to do that it is likely still busy when the control is
    // released.
    for (int i = 0; i < 300; ++i) {
        engine(u"MEMA"_qs).store[u"a%1"_qs.arg(i)] = {u"N:Doe;Jane%1"_qs.arg(i)};
    }
    // Outside the inner block, so the transport outlives the control and can be examined after its
    // release.
    FakeConnection transport;
    {
        auto control = createControl();
        ASSERT_TRUE(control);
        ASSERT_EQ(control->BeginTask(0, m_profile, 1, 0, m_sink.get(), &transport), 0);
        support::processPendingEvents();
    }
    // The worker ended with the object: nothing of the task is left to call the transport.
    const int calls = transport.opened + transport.closed;
    // Anything the task had left in the event queue would run now and change the count.
    support::processPendingEvents();
    EXPECT_EQ(transport.opened + transport.closed, calls);
}

TEST(RegistrationTest, RegisteringAndUnregisteringLeaveTheRegistryAsItWas)
{
    auto library = Library::load(u"Vossa_DuzezUdaruzi"_qs);
    ASSERT_TRUE(library);
    auto registerServer = library->function<std::int32_t()>("DllRegisterServer");
    auto unregisterServer = library->function<std::int32_t()>("DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);

    const Registry user = Registry::user();
    const QString control = u"Software\\Classes\\CLSID\\{B6A348DD-0101-4BBD-837A-BC5CBE781C5E}"_qs;
    const QString phone = u"Software\\Classes\\CLSID\\{22FF7AF0-0101-4C38-8140-0F5F89BB6C74}"_qs;
    // Clears a registration that may exist already, so that the checks below see what
    // registerServer itself writes.
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(user.hasKey(control));

    EXPECT_EQ(registerServer(), 0);
    EXPECT_EQ(user.value(control + u"\\InprocServer32"_qs, u"ThreadingModel"_qs).toString(),
              u"Apartment"_qs);
    EXPECT_TRUE(user.hasKey(phone + u"\\InprocServer32"_qs));
    // The phone class has no ThreadingModel value, which COM takes to mean the process's main
    // single-threaded apartment.
    EXPECT_FALSE(user.value(phone + u"\\InprocServer32"_qs, u"ThreadingModel"_qs).isValid());
    EXPECT_EQ(user.value(u"Software\\Classes\\Kavrel.Quenlo.Synch.Control\\CLSID"_qs)
                  .toString()
                  .toUpper(),
              u"{B6A348DD-0101-4BBD-837A-BC5CBE781C5E}"_qs);

    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(user.hasKey(control));
    EXPECT_FALSE(user.hasKey(phone));
    EXPECT_FALSE(user.hasKey(u"Software\\Classes\\Kavrel.Quenlo.Synch.Control"_qs));
    // Unregistering with nothing left to remove must succeed as well.
    EXPECT_EQ(unregisterServer(), 0);
}

} // namespace
