// The automation objects of the main window and of the task access against a main window that
// records what they ask of it: the one session, the waits that end when the phone leaves or the
// program closes, and the answers without a session.

#include "quenlo2/automation/accesssession.h"
#include "quenlo2/automation/automationcodes.h"
#include "quenlo2/automation/maindialog.h"
#include "quenlo2/automation/progressclient.h"
#include "quenlo2/automation/quenlo2dlgautoproxy.h"
#include "quenlo2/automation/taskaccess.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "syncapi/logtypes.h"
#include "syncmodel/environment/environmentcontrol.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace quenlo2;
using syncmodel::HRESULT;

namespace {

// The standard COM values; the set top bit marks each of them as a failure, E_PENDING included.
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_PENDING = HRESULT(0x8000000Au);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);

// Stands in for the main window. The tests set its public fields to choose the answers and read
// back what was asked of it; the two hooks run inside the call, so a test can act as the user or
// the engines while the automation object is still waiting for that call to return.
class RecordingMainDialog : public IMainDialog
{
public:
    HRESULT SelectDevice(int id) override
    {
        selected.push_back(id);
        return selectAnswer;
    }
    int SaveDeviceSelection() override { return 0; }
    int RestoreDeviceSelection() override { return 0; }
    std::uint16_t GetState() const override { return state; }
    int GetStartFlags() const override { return startFlags; }
    void SetStartFlags(int flags) override { startFlags = flags; }
    void SetTaskId(int id) override { taskId = id; }
    void SetNewTask(int flag) override { newTask = flag; }
    void HideMainWindow() override { hidden = true; }
    CSynchHelper* GetSynchHelper() override { return nullptr; }
    void PostCommand(std::uint32_t id) override { commands.push_back(id); }
    void RunCommand(std::uint32_t id) override
    {
        // Shares its list with PostCommand, but only a command that is run calls the hook. The
        // command is recorded first, so the hook already sees it.
        commands.push_back(id);
        if (onCommand)
            onCommand(id);
    }
    HRESULT ResetPartnership() override
    {
        ++resets;
        return resetAnswer;
    }
    void StartOrCancel() override
    {
        ++startOrCancel;
        if (onStart)
            onStart();
    }
    bool IsClosing() const override { return closing; }

    HRESULT selectAnswer = 0;
    std::uint16_t state = 0;
    int startFlags = 0;
    int taskId = 0;
    int newTask = 0;
    bool hidden = false;
    bool closing = false;
    int startOrCancel = 0;
    HRESULT resetAnswer = 0;
    int resets = 0;
    std::vector<int> selected;
    std::vector<std::uint32_t> commands;
    std::function<void(std::uint32_t)> onCommand;
    std::function<void()> onStart;
};

class Automation : public testing::Test
{
protected:
    // The session belongs to the process and not to a fixture; one left open would make the next
    // test's Init answer kSessionActive.
    void TearDown() override { EndAccessSession(); }

    RecordingMainDialog m_mainWindow;
};

// Calls a member by its number, as a client in another process does. Two results must be kept
// apart: invoke's own, which is expected to be 0 even for a refused request, and the member's
// answer, which is returned.
std::int32_t call(platform::IAutomation* object, std::int32_t member,
                  const QList<platform::Variant>& arguments)
{
    platform::Variant result;
    EXPECT_EQ(object->invoke(member, arguments, result), 0);
    return result.toInt32();
}

} // namespace

TEST_F(Automation, OneClientHoldsTheSessionUntilItsTerm)
{
    platform::ComponentPtr<CQuenlo2DlgAutoProxy> first(new CQuenlo2DlgAutoProxy(&m_mainWindow));
    platform::ComponentPtr<CQuenlo2DlgAutoProxy> second(new CQuenlo2DlgAutoProxy(&m_mainWindow));
    EXPECT_EQ(call(first.get(), CQuenlo2DlgAutoProxy::kInit, {}), 0);
    EXPECT_TRUE(m_mainWindow.hidden);
    // A second Init is refused even for the client that holds the session, unlike the task access,
    // which answers 0 when it already holds it.
    EXPECT_EQ(call(first.get(), CQuenlo2DlgAutoProxy::kInit, {}), kSessionActive);
    EXPECT_EQ(call(second.get(), CQuenlo2DlgAutoProxy::kInit, {}), kSessionActive);

    m_mainWindow.state = IMainDialog::STATE_SYNCHRONISING;
    // The session cannot be given back during a run, so the client has to call Term again later.
    EXPECT_EQ(call(first.get(), CQuenlo2DlgAutoProxy::kTerm, {}), E_FAIL);
    EXPECT_TRUE(IsAccessSessionActive()) << "a failed Term keeps the session";
    m_mainWindow.state = 0;
    EXPECT_EQ(call(first.get(), CQuenlo2DlgAutoProxy::kTerm, {}), 0);
    EXPECT_FALSE(IsAccessSessionActive());

    // With no session open, it is now the window's state alone that refuses the Init, with a code
    // of its own for each state.
    m_mainWindow.state = IMainDialog::STATE_SYNCHRONISING;
    EXPECT_EQ(call(second.get(), CQuenlo2DlgAutoProxy::kInit, {}), kRunning);
    m_mainWindow.state = IMainDialog::STATE_CONFIGURING;
    EXPECT_EQ(call(second.get(), CQuenlo2DlgAutoProxy::kInit, {}), kConfiguring);

    // Takes the main window away from the proxies that exist; a client may still hold one of them
    // and gets E_POINTER instead of a call into the window.
    CQuenlo2DlgAutoProxy::ClearMainWindowOfAll();
    EXPECT_EQ(call(second.get(), CQuenlo2DlgAutoProxy::kInit, {}), syncmodel::E_POINTER);
}

TEST_F(Automation, ADeviceThatCannotBeSelectedAnswersAtOnce)
{
    platform::ComponentPtr<CQuenlo2DlgAutoProxy> proxy(new CQuenlo2DlgAutoProxy(&m_mainWindow));
    // E_PENDING reaches the client as it is, while another failure of the selection is turned into
    // E_INVALIDARG.
    m_mainWindow.selectAnswer = E_PENDING;
    EXPECT_EQ(proxy->SynchroniseByID(7), E_PENDING);
    m_mainWindow.selectAnswer = E_FAIL;
    EXPECT_EQ(proxy->SynchroniseByID(7), E_INVALIDARG);
    EXPECT_EQ(proxy->SynchroniseByIMEI(u"350000000000001"_qs, {}), E_PENDING)
        << "no connection handler has started";
}

TEST_F(Automation, TheWaitForAPhoneEndsWhenItIsUnpluggedOrTheProgramCloses)
{
    const support::VirtualPhone phone({QStringLiteral("--model"), QStringLiteral("KV-500")});
    // The value that the helper gives for the serial number is the id to synchronise by; -1 means
    // that the phone was not found.
    const int id = CKavrelHelper().GetDeviceConnectionValue(phone.serial());
    ASSERT_NE(id, -1);
    platform::ComponentPtr<CQuenlo2DlgAutoProxy> proxy(new CQuenlo2DlgAutoProxy(&m_mainWindow));

    // The timer fires only if the event loop runs, so this also shows that SynchroniseByID handles
    // events while it waits. Without that, the phone would never be unplugged.
    QTimer::singleShot(300, [&] { phone.unplug(); });
    EXPECT_EQ(proxy->SynchroniseByID(id), E_FAIL);
    EXPECT_TRUE(m_mainWindow.commands.empty()) << "no run was asked for";

    // The id is looked up anew for the phone that has come back. This time it stays plugged in, so
    // only the closing window can end the wait.
    phone.plug();
    const int again = CKavrelHelper().GetDeviceConnectionValue(phone.serial());
    ASSERT_NE(again, -1);
    QTimer::singleShot(300, [&] { m_mainWindow.closing = true; });
    EXPECT_EQ(proxy->SynchroniseByID(again), E_FAIL);
}

TEST_F(Automation, TheTaskAccessAnswersItsTasksOnlyInASession)
{
    platform::ComponentPtr<CTaskAccess> access(new CTaskAccess(&m_mainWindow));
    // Starts as a text that no summary gives, so that the empty summary checked further down shows
    // that the call wrote to it.
    QString summary = u"unchanged"_qs;
    std::int32_t answer = 0;
    const QList<std::pair<std::int32_t, QList<platform::Variant>>> tasks = {
        {CTaskAccess::kSelectDevice, {QString(), u"350000000000001"_qs, QString()}},
        {CTaskAccess::kGetTaskSummary, {QString(), platform::Variant::reference(&summary)}},
        {CTaskAccess::kNewTask, {QString(), platform::Variant::reference(&answer)}},
        {CTaskAccess::kEditTask, {QString(), platform::Variant::reference(&answer)}},
        {CTaskAccess::kResetTask, {QString(), std::int16_t(0)}},
        {CTaskAccess::kDisplayLog, {QString()}},
    };
    for (const auto& [member, arguments] : tasks)
        EXPECT_EQ(call(access.get(), member, arguments), CTaskAccess::kNoSession) << member;
    // The refusals came before anything was asked of the main window.
    EXPECT_TRUE(m_mainWindow.commands.empty());
    EXPECT_EQ(m_mainWindow.resets, 0);

    EXPECT_EQ(call(access.get(), CTaskAccess::kTerm, {}), 0) << "nothing to give back";
    EXPECT_EQ(call(access.get(), CTaskAccess::kInit, {std::int32_t(42)}), 0);
    EXPECT_FALSE(m_mainWindow.hidden) << "the task access leaves the window shown";
    EXPECT_NE(m_mainWindow.startFlags & IMainDialog::kStartedByAutomation, 0);
    EXPECT_EQ(call(access.get(), CTaskAccess::kInit, {std::int32_t(42)}), 0) << "already held";
    platform::ComponentPtr<CQuenlo2DlgAutoProxy> other(new CQuenlo2DlgAutoProxy(&m_mainWindow));
    // Both kinds of automation object compete for the same single session.
    EXPECT_EQ(other->Init(), kSessionActive);

    EXPECT_EQ(call(access.get(), CTaskAccess::kGetTaskSummary,
                   {QString(), platform::Variant::reference(&summary)}),
              0);
    EXPECT_TRUE(summary.isEmpty()) << "no partnership is open";

    // Plays the user who asks for a run while the configuration is open: the request is made
    // inside the command, before EditTask goes on to read it.
    m_mainWindow.onCommand = [](std::uint32_t) {
        CTaskAccess::SetSynchroniseNowRequestedOfFirst();
    };
    answer = 0;
    EXPECT_EQ(call(access.get(), CTaskAccess::kEditTask,
                   {QString(), platform::Variant::reference(&answer)}),
              0);
    EXPECT_EQ(answer, 3) << "the user asked for a run at the end";
    EXPECT_EQ(m_mainWindow.commands.back(), 20659u);
    // Only the value after the call is checked here, which shows that no task id stays behind for
    // a later command.
    EXPECT_EQ(m_mainWindow.taskId, 0) << "given back after the command";
    // Without the hook nobody asks for a run, and with the answer set back to 0 the earlier 3
    // cannot remain by itself. A request is thus used up by the call that reports it.
    m_mainWindow.onCommand = {};
    answer = 0;
    EXPECT_EQ(call(access.get(), CTaskAccess::kEditTask,
                   {QString(), platform::Variant::reference(&answer)}),
              0);
    EXPECT_EQ(answer, 0) << "the request of the configuration before is not answered again";

    const QList<platform::Variant> resetArguments = {QString(), std::int16_t(0)};
    EXPECT_EQ(call(access.get(), CTaskAccess::kResetTask, resetArguments), 0);
    m_mainWindow.resetAnswer = E_FAIL;
    EXPECT_EQ(call(access.get(), CTaskAccess::kResetTask, resetArguments), E_FAIL)
        << "a reset that was not saved is not answered as done";
    // Both calls reached the window, the failed one too.
    EXPECT_EQ(m_mainWindow.resets, 2);

    EXPECT_EQ(call(access.get(), CTaskAccess::kTerm, {}), 0);
    // Init set this flag in the window and Term takes it away, so a later start is not mistaken
    // for one by automation.
    EXPECT_EQ(m_mainWindow.startFlags & IMainDialog::kStartedByAutomation, 0);
    // The session is free again for the other object; TearDown ends this last one.
    EXPECT_EQ(other->Init(), 0);
}

TEST_F(Automation, ASerialNumberThatNoPhoneHasIsAwaitedFiveSeconds)
{
    platform::ComponentPtr<CTaskAccess> access(new CTaskAccess(&m_mainWindow));
    ASSERT_EQ(access->Init(0), 0);
    // The client is expected to ask again: the call returns at once with E_PENDING, and the time
    // runs from the first request for this serial number.
    EXPECT_EQ(access->SelectDevice(u"350000000000009"_qs), E_PENDING);
    // Each turn of the wait repeats the request until the time is up and the answer becomes
    // E_FAIL. The limit of eight seconds leaves room beyond the five.
    EXPECT_TRUE(
        support::waitUntil([&] { return access->SelectDevice(u"350000000000009"_qs) == E_FAIL; },
                           std::chrono::seconds(8)));
    EXPECT_EQ(access->SelectDevice(u"350000000000008"_qs), E_PENDING)
        << "another serial number starts the time again";
    // The window is told only of a phone that was found.
    EXPECT_TRUE(m_mainWindow.selected.empty());
}

namespace {

/// A client's progress sink, as it arrives from another process: calls by member number.
class RecordingDispatch : public platform::Component<platform::IAutomation>
{
public:
    platform::HResult invoke(std::int32_t member, const QList<platform::Variant>& arguments,
                             platform::Variant& result) override
    {
        members.push_back(member);
        lastArguments = arguments;
        // Answers 1 to Aborted and 0 to every other member, so a client that asks under a wrong
        // number would not be told of an abort.
        result = platform::Variant(std::int32_t(member == std::int32_t(ProgressMember::Aborted)));
        // The call is recorded before it fails, so a test can still see that it arrived.
        return failing ? platform::DISP_E_EXCEPTION : 0;
    }

    std::vector<std::int32_t> members;
    QList<platform::Variant> lastArguments;
    bool failing = false;
};

} // namespace

TEST(ProgressClient, CallsTheClientsSinkByMemberNumberAndThrowsWhenItFails)
{
    platform::ComponentPtr<RecordingDispatch> dispatch(new RecordingDispatch);
    platform::ComponentPtr<CProgressClient> client(
        new CProgressClient(platform::ComponentPtr<platform::IAutomation>(dispatch.get())));
    client->Init(0x100, u"log.lml"_qs, 2, u"Title"_qs);
    EXPECT_EQ(dispatch->members.back(), std::int32_t(ProgressMember::Init));
    ASSERT_EQ(dispatch->lastArguments.size(), 4);
    // The arguments arrive in the order of the method's parameters: the log's name is the second
    // of both.
    EXPECT_EQ(dispatch->lastArguments[1].toText(), u"log.lml"_qs);
    client->LogEx(14, 1, 2, 3, u"t"_qs, u"a"_qs, u"b"_qs);
    EXPECT_EQ(dispatch->members.back(), std::int32_t(ProgressMember::LogEx));
    EXPECT_EQ(dispatch->lastArguments.size(), 7);
    EXPECT_TRUE(client->Aborted());
    dispatch->failing = true;
    // The sink's failure code comes back to the caller as a C++ exception.
    EXPECT_THROW(client->SetStage(2), std::exception);
}

TEST_F(Automation, ARunTaskThatEndsWithWarningsAnswersAsARunThatEndedWell)
{
    platform::ComponentPtr<CTaskAccess> access(new CTaskAccess(&m_mainWindow));
    ASSERT_EQ(call(access.get(), CTaskAccess::kInit, {std::int32_t(0)}), 0);
    // Each run ends as soon as it starts, the second after its engine has warned in its log.
    QString warning;
    // Plays the engines inside StartOrCancel. The lambda holds the warning by reference, so the
    // text set between the two calls changes what the second run does without a new hook.
    m_mainWindow.onStart = [&] {
        if (!warning.isEmpty())
            CQuenlo2DlgAutoProxy2::FirstSink()->LogEx(kLogWrn, 0, 0, 0, u"Records left"_qs, warning,
                                                      {});
        // Reports the run as finished, and must come after the warning so that the log has it
        // before RunTask answers.
        GetEnvironmentControl().SetNamedEvent(u"%COMPANY%.%PRODUCT%.Synch.Finished.Event"_qs, true);
    };
    EXPECT_EQ(call(access.get(), CTaskAccess::kRunTask, {QString(), platform::Variant()}), 0);
    warning = u"A record of the phone's contacts stays on the phone."_qs;
    // The answer is the engines' result, which a warning leaves at 0.
    EXPECT_EQ(call(access.get(), CTaskAccess::kRunTask, {QString(), platform::Variant()}), 0);
    // One start for each RunTask; a further call would ask a running window to cancel, as the
    // method's name covers both.
    EXPECT_EQ(m_mainWindow.startOrCancel, 2);
    EXPECT_EQ(call(access.get(), CTaskAccess::kTerm, {}), 0);
}
