// Sessions that the phone starts: the package reaches the helper window, the run reads it and
// answers through the transport while the layer's callback waits.

#include "phonetransport.h"

#include "quenlo2/transport/messages.h"

#include "support/wait.h"
#include "syncapi/deviceconnection.h"

using namespace quenlo2;

namespace {

constexpr std::int64_t kMessageNumberMask = 0xFFFF;

} // namespace

class PhoneStarted : public PhoneTransport
{
protected:
    /// What the helper window and the run do with each package of the phone.
    void answerPackagesWith(const QByteArray& reply)
    {
        m_helper.onMessage = [this, reply](const MessageRecorder::Message& message) {
            if (message.message != WM_PHONE_PACKAGE)
                return;
            EXPECT_EQ(message.wParam, kPhonePackageWParam);
            if (!m_handler.IsPhoneSessionMode()) {
                EXPECT_EQ(m_transport->OpenConnectionSession(kKindOmaDs, 1), 0);
            }
            QByteArray package;
            EXPECT_EQ(m_transport->ReceiveData(package), 0);
            m_packages.append(package);
            EXPECT_EQ(m_transport->SendData(reply, 1), 0) << "queued for the waiting callback";
        };
    }

    QByteArrayList m_packages;
};

TEST_F(PhoneStarted, ThePhonesPackageReachesTheRunAndItsAnswerThePhone)
{
    ASSERT_TRUE(connectPhone());
    ASSERT_TRUE(m_handler.IsServerSessionRegistered());
    answerPackagesWith("not a message of SyncML");
    m_phone.run(QStringLiteral("sync"));
    ASSERT_TRUE(support::waitUntil([&] { return !m_packages.empty(); }));
    EXPECT_TRUE(m_packages.front().contains("SyncML")) << m_packages.front().toStdString();
    // The phone cannot read the answer and gives up: the session reports it.
    ASSERT_TRUE(
        support::waitUntil([&] { return !m_control.messagesOf(kTransportErrorMessage).empty(); }));
    const std::int64_t lParam = m_control.messagesOf(kTransportErrorMessage).front().lParam;
    EXPECT_EQ(lParam & ~kMessageNumberMask, kTransportErrorPhoneSession);
    EXPECT_EQ(m_transport->CloseConnectionSession(0), 0);
    EXPECT_FALSE(m_handler.IsPhoneSessionMode());
}
