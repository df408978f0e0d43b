// Whole sessions between the server engine and the virtual phone's SyncML client: package 0 sent
// by the server, every message of the phone answered, the phone's changes taken in and the PC's
// sent, for each version and encoding. The synchronizer's part is played by the test's task
// window, which marks the engine session as the phone application does.

#include "agenttransport.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/ardbaseobject.h"
#include "syncml/parser/smlparser.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"
#include "syncmodel/xml/streamhandler.h"

#include "support/phone/virtualphone.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include "platform/componentfactory.h"
#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

using namespace duzezudaruzi;
using smlservertest::AgentTransport;

namespace {

constexpr qint64 kSessionMilliseconds = 120000;

/// The task window: it starts the "synchronizer" on 0x403 and keeps the result of 0x405.
class TaskWindow : public QObject
{
public:
    TaskWindow()
        : m_receiver(this, u"SmlServerTestTask"_qs)
    {}

    platform::WindowHandle handle() const { return m_receiver.handle(); }

    CSMLController* controller = nullptr;
    std::optional<std::int64_t> result;
    bool synchronizerStarted = false;

    bool event(QEvent* event) override
    {
        if (event->type() != platform::MessageEvent::eventType())
            return QObject::event(event);
        const auto* message = static_cast<platform::MessageEvent*>(event);
        if (message->message() == kStartSynchronizerMessage)
            startSynchronizer();
        else if (message->message() == kTaskEndedMessage)
            result = message->lParam();
        return true;
    }

private:
    /// What the phone application does once the synchronizer runs: it knows no phone ids yet,
    /// has nothing to send, and has its identifiers ready.
    void startSynchronizer()
    {
        synchronizerStarted = true;
        CSMLEngineSession* engine = controller ? controller->GetEngineSession() : nullptr;
        if (!engine)
            return;
        engine->m_wSynchState = kSynchRunning;
        engine->m_bReadDone = 1;
        engine->m_bUIDsReady = 1;
        engine->m_bOutgoingWritten = 1;
    }

    platform::MessageReceiver m_receiver;
};

void setText(char16_t* field, std::size_t units, const QString& text)
{
    std::memset(field, 0, units * sizeof(char16_t));
    std::memcpy(field, text.utf16(), std::size_t(std::min<qsizetype>(text.size(), units - 1)) * 2);
}

class ServerSession : public ::testing::TestWithParam<std::tuple<std::int16_t, bool>>
{
protected:
    void SetUp() override
    {
        m_profile = support::scratchPath(u"profile.qsf"_qs);
        writeProfile();
        const auto [version, wbxml] = GetParam();
        m_phone.set({u"syncml"_qs, u"version"_qs, version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, wbxml ? u"wbxml"_qs : u"xml"_qs});
    }

    void writeProfile()
    {
        auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        syncmodel::CSynchSetup setup;
        setup.Load(synch->ReadSetup(std::int16_t(SetupStream::Main)));
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        ASSERT_GE(setup.Save(synch->ReadSetup(std::int16_t(SetupStream::Main))), 0);
        syncmodel::CSyncMLSetup syncml;
        syncml.Load(synch->ReadSetup(std::int16_t(SetupStream::Application0)));
        syncml.SetServerLocURI(u"Harvane"_qs);
        syncml.GetServerStores()->SetServerDataStore(0, u"Contacts"_qs, 0x2);
        auto& client = syncml.editBlock().clientDataStore[0];
        setText(client.clientDatabase, 256, u"./Contacts"_qs);
        client.dataType = 0x2;
        ASSERT_GE(syncml.Save(synch->ReadSetup(std::int16_t(SetupStream::Application0))), 0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
    }

    /// Runs one session as the task's timer would; the result that the task window got.
    std::optional<std::int64_t> runSession(AgentTransport& transport)
    {
        const auto [version, wbxml] = GetParam();
        TaskWindow window;
        syncmodel::CStreamHandler stream;
        syncml::CSMLParser parser(&stream);
        CSynchTransportDriver driver;
        driver.AttachDispatch(&transport);
        CSMLController controller(window.handle(), &parser, nullptr, &driver);
        window.controller = &controller;
        controller.SetSetupPath(m_profile);
        EXPECT_EQ(controller.SendPackage0({m_profile}, u"IMEI:"_qs + m_phone.serial(),
                                          std::uint16_t(version), wbxml ? 1 : 0),
                  0);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!window.result && elapsed.elapsed() < kSessionMilliseconds) {
            controller.ProcessSessionState();
            observe(controller);
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        driver.DetachDispatch();
        return window.result;
    }

    /// What the phone application would see of the session.
    void observe(CSMLController& controller)
    {
        CSMLEngineSession* engine = controller.GetEngineSession();
        if (!engine || !engine->GetSyncSessions())
            return;
        for (const auto& session : *engine->GetSyncSessions())
            m_received = std::max(m_received, session->m_IncomingAddArray.GetSize()
                                                  + session->m_IncomingReplaceArray.GetSize());
        if (controller.GetState() >= WAIT_FOR_CLOSING && engine->m_wSynchState == kSynchRunning)
            engine->m_wSynchState = kSynchReturned;
    }

    /// The messages both ways, for the log of a failed test.
    static void dump(const AgentTransport& transport)
    {
        for (qsizetype i = 0; i < std::max(transport.sent().size(), transport.received().size());
             ++i) {
            if (i < transport.sent().size())
                std::cerr << "== server " << i << "\n" << transport.sent()[i].toStdString() << "\n";
            if (i < transport.received().size())
                std::cerr << "== phone " << i << "\n"
                          << transport.received()[i].toStdString() << "\n";
        }
    }

    support::VirtualPhone m_phone;
    QString m_profile;
    int m_received = 0;
};

TEST_P(ServerSession, ASlowSyncTakesInEveryContactOfThePhone)
{
    m_phone.seed(5);
    const auto [version, wbxml] = GetParam();
    AgentTransport transport(m_phone.wideSerial(), version, wbxml);
    const std::optional<std::int64_t> result = runSession(transport);
    ASSERT_TRUE(result) << "the session did not end";
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(m_received, 5);
    EXPECT_GE(transport.received().size(), 2);
    if (HasFailure())
        dump(transport);
}

INSTANTIATE_TEST_SUITE_P(VersionsAndEncodings, ServerSession,
                         ::testing::Values(std::tuple{std::int16_t(0x12), false},
                                           std::tuple{std::int16_t(0x12), true},
                                           std::tuple{std::int16_t(0x11), false},
                                           std::tuple{std::int16_t(0x11), true}));

} // namespace
