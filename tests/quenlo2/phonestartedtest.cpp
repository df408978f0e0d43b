// Sessions that the phone starts: the package reaches the helper window, the run reads it and
// answers through the transport while the layer's callback waits.

#include "phonetransport.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/transport/messages.h"

#include "platform/event.h"
#include "support/wait.h"
#include "syncapi/deviceconnection.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QTimer>

#include <chrono>

using namespace quenlo2;

namespace {

constexpr std::int64_t kMessageNumberMask = 0xFFFF;
const QString kSessionEnd = u"%COMPANY%.%PRODUCT%.Synch.Terminated.Event"_qs;

} // namespace

class PhoneStarted : public PhoneTransport
{
protected:
    /// What the helper window and the run do with each package of the phone: the run answers
    /// `after` a while.
    void answerPackagesWith(const QByteArray& reply,
                            std::chrono::milliseconds after = std::chrono::milliseconds(0))
    {
        m_helper.onMessage = [this, reply, after](const MessageRecorder::Message& message) {
            if (message.message != WM_PHONE_PACKAGE)
                return;
            EXPECT_EQ(message.wParam, kPhonePackageWParam);
            if (!m_handler.IsPhoneSessionMode()) {
                EXPECT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 1), 0);
            }
            QByteArray package;
            EXPECT_EQ(m_transport->ReceiveData(package), 0);
            m_packages.append(package);
            QTimer::singleShot(after, [this, reply] {
                EXPECT_EQ(m_transport->SendData(reply, 1), 0) << "queued for the waiting callback";
            });
        };
    }

    /// The phone starts a session, whose first package the run answers `after` a while with
    /// what the phone cannot read: the phone gets that answer, gives up, and the session says so.
    void expectTheRunsAnswerToReachThePhone(
        std::chrono::milliseconds after = std::chrono::milliseconds(0))
    {
        ASSERT_TRUE(connectPhone());
        ASSERT_TRUE(m_handler.IsServerSessionRegistered());
        answerPackagesWith("not a message of SyncML", after);
        m_phone.run(QStringLiteral("sync"));
        ASSERT_TRUE(support::waitUntil([&] { return !m_packages.empty(); }));
        EXPECT_TRUE(m_packages.front().contains("SyncML")) << m_packages.front().toStdString();
        ASSERT_TRUE(support::waitUntil([&] {
            return !m_control.messagesOf(kTransportErrorMessage).empty();
        })) << "the phone got no answer";
        const std::int64_t lParam = m_control.messagesOf(kTransportErrorMessage).front().lParam;
        EXPECT_EQ(lParam & ~kMessageNumberMask, kTransportErrorPhoneSession);
        EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
        EXPECT_FALSE(m_handler.IsPhoneSessionMode());
    }

    /// An event under `name` that another of the user's programs holds, set: so one stays that
    /// a killed program left while a third held the name.
    static std::unique_ptr<platform::NamedEvent> heldElsewhereSet(const QString& name)
    {
        std::unique_ptr<platform::NamedEvent> event =
            GetEnvironmentControl().CreateNamedEvent(name);
        event->set();
        return event;
    }

    QByteArrayList m_packages;
};

TEST_F(PhoneStarted, ThePhonesPackageReachesTheRunAndItsAnswerThePhone)
{
    expectTheRunsAnswerToReachThePhone();
}

TEST_F(PhoneStarted, AReplyEventThatAnotherProgramHoldsSetWakesNoCallbackBeforeTheRunAnswers)
{
    const auto held = heldElsewhereSet(u"%COMPANY%.%PRODUCT%.Synch.Data.Ready.Event"_qs);
    expectTheRunsAnswerToReachThePhone();
}

TEST_F(PhoneStarted, AnEndThatAnotherProgramLeftSetEndsNoSessionOfTheNextRun)
{
    const auto held = heldElsewhereSet(kSessionEnd);
    // Slower than a slice of the callback's wait, after which it looks whether the run ended.
    expectTheRunsAnswerToReachThePhone(std::chrono::milliseconds(1500));
}

TEST_F(PhoneStarted, AnEndThatTheRunSetsWithItsReplyRefusesThePhonesNextPackage)
{
    ASSERT_TRUE(connectPhone());
    // The run answers the first package and ends the session, as after a package that tells the
    // phone of a Stop; it closes the session only once its synchronizer has returned, a while
    // later. The phone's answer to that package comes before.
    bool closed = false;
    m_helper.onMessage = [&](const MessageRecorder::Message& message) {
        if (message.message != WM_PHONE_PACKAGE)
            return;
        QByteArray package;
        EXPECT_EQ(m_transport->ReceiveData(package), 0);
        m_packages.append(package);
        if (m_packages.size() > 1)
            return;
        EXPECT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 1), 0);
        EXPECT_EQ(m_transport->SendData(contactsAlert(m_phone.serial()), 0), 0);
        GetEnvironmentControl().SetNamedEvent(kSessionEnd, true);
        QTimer::singleShot(std::chrono::seconds(3), [&] {
            EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
            closed = true;
        });
    };
    m_phone.run(QStringLiteral("sync"));
    ASSERT_TRUE(support::waitUntil([&] { return closed; }));
    EXPECT_EQ(m_packages.size(), 1) << "a package after the end reached the ended run";

    // The end was this session's: the phone's next session reaches a run of its own.
    m_packages.clear();
    expectTheRunsAnswerToReachThePhone();
}
