// Whole synchronisations as Quenlo2 runs them: the partnership's settings read, the sync control
// server given the transport over the virtual phone, the phone's contacts and the PC's checked by
// their own dumps, and the run's outcome recorded.

#include "phonetransport.h"

#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "smlserver/support/profile.h"
#include "support/engines/recordingsink.h"
#include "support/process.h"
#include "support/wait.h"
#include "synch/synchfixture.h"
#include "syncmodel/results.h"

#include "quenlo2/environment/environment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

using namespace quenlo2;

namespace {

constexpr std::uint32_t WM_SYNCH_FINISHED = 0x40B;
constexpr std::int16_t kFromMainWindow = 0x800;

/// Presses Stop, as the progress sink does, once the run reads from the phone: the zero timer
/// fires inside the wait for the phone's answer.
class SinkThatStopsWhileReading : public support::RecordingSink
{
public:
    std::int32_t SetStageText(std::int16_t stage, const QString& text) override
    {
        if (!m_pressed && text.startsWith(u"Reading from"_qs)) {
            m_pressed = true;
            QTimer::singleShot(0, [] {
                syncmodel::SignalNamedEvent(GetEnvironmentControl(),
                                            u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs,
                                            true);
            });
        }
        return RecordingSink::SetStageText(stage, text);
    }

private:
    bool m_pressed = false;
};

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
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kContacts, 65001);
        });
        ASSERT_TRUE(m_link.connectPhone());
        m_configuration = std::make_unique<CConfiguration>(m_profile);
        m_config->SetConfiguration(m_configuration.get());
        m_support.Create(m_parent.handle(), m_config.get(), m_link.m_transport.get());
    }

    /// One run started on the PC: what RunSync answered. `given` is the sink to use, taken over.
    HRESULT run(std::int32_t pcInitiated = 1, support::RecordingSink* given = nullptr)
    {
        m_parent.clear();
        platform::ComponentPtr<support::RecordingSink> sink(given ? given
                                                                  : new support::RecordingSink);
        const HRESULT result = m_support.RunSync(pcInitiated, kFromMainWindow, sink.get());
        EXPECT_TRUE(
            support::waitUntil([&] { return !m_parent.messagesOf(WM_SYNCH_FINISHED).empty(); }));
        EXPECT_EQ(sink->count(u"Init"_qs), 1);
        EXPECT_EQ(sink->count(u"Term2"_qs), 1);
        m_calls = sink->calls;
        m_logText.clear();
        for (const support::LogRecord& record : sink->log)
            m_logText += record.title + u'\n' + record.text + u'\n' + record.text2 + u'\n';
        return result;
    }

    std::int64_t finishedResult() const
    {
        const auto finished = m_parent.messagesOf(WM_SYNCH_FINISHED);
        return finished.empty() ? -1 : finished.front().lParam;
    }

    PhoneLink m_link;
    MessageRecorder m_parent;
    std::unique_ptr<CConfiguration> m_configuration;
    platform::ComponentPtr<CConfig> m_config = CConfig::Create();
    CSynchSupport m_support;
    QStringList m_calls;
    /// Every text that the run logged.
    QString m_logText;
};

} // namespace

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

TEST_P(WholeRun, AStalledPhoneIsStoppedAndTheNextRunSucceeds)
{
    m_link.m_phone.seed(2);
    m_link.m_phone.fault({u"hang"_qs, u"--function"_qs, u"SARVSAGetPackage"_qs});
    run(1, new SinkThatStopsWhileReading);
    EXPECT_NE(m_support.GetResult(), 0);
    EXPECT_NE(finishedResult(), 0);
    // The server takes the transport's error text into the run's log.
    EXPECT_TRUE(m_logText.contains(u"SARVSAGetPackage(*** ABORTED ***)"_qs))
        << m_logText.toStdString();

    m_link.m_phone.clearFaults();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m_support.GetResult(), 0) << "the failure of the run before is not kept";
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 2u);
}

TEST_P(WholeRun, ARunThatGoesOnToFilesAnswersForTheFileEngine)
{
    // No file and folder control is installed here: the contacts run, then the file step fails.
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.ModifyDataTypes(syncmodel::kFilesEnabledBit, 0);
    });
    m_link.m_phone.seed(1);
    EXPECT_EQ(run(), syncmodel::E_FAIL);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_EQ(m_support.GetResult(), syncmodel::E_FAIL);
    EXPECT_EQ(m_parent.messagesOf(WM_SYNCH_FINISHED).size(), 1u);
}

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
    EXPECT_LT(support.GetResult(), 0) << "a run that could not start is no success";
    ASSERT_TRUE(support::waitUntil([&] { return !parent.messagesOf(WM_SYNCH_FINISHED).empty(); }));
    EXPECT_LT(parent.messagesOf(WM_SYNCH_FINISHED).front().lParam, 0);
    EXPECT_EQ(sink->count(u"Init"_qs), 1);
    EXPECT_EQ(sink->count(u"ShowComplete"_qs), 1);
    EXPECT_EQ(sink->count(u"Term2"_qs), 1);
}

namespace {

class TaskSummary : public synchtest::SynchTest
{
protected:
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
        for (int type = syncmodel::kAppointments; type <= syncmodel::kNotes; ++type)
            setup.SetDataTypeEnabled(type, 0);
        for (int type = 0; type <= 3; ++type) {
            setup.SetApplicationKey(1, type, u"MEMA"_qs);
            setup.SetDataTypeEnabled(type, 1);
        }
        setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
        setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
        setup.SetApplicationKey(1, syncmodel::kBookmarks, u"MEMB"_qs);
        setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
        setup.SetBookmarkRoot(u"R&D"_qs);
        setup.SetFolderMask(0xF);
        setup.SetExcludeAttachments(0);
        setup.SetSizeLimits(0, 0, 10240);
        setup.SetLastSynchronisedDate(u"20090105T143000"_qs);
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
    EXPECT_TRUE(calendar > 0 && email > calendar);
    EXPECT_EQ(text.count(u"<pim-app "_qs), 2);
    EXPECT_TRUE(text.contains(u"<folder>Inbox</folder><folder>Outbox</folder><folder>Draft</folder>"
                              u"<folder>Sent</folder><attachments>false</attachments>"
                              u"<limit>10</limit>"_qs));
    EXPECT_TRUE(text.contains(u"<root>R&amp;D</root>"_qs));

    const support::Finished lint = support::run("xmllint", {"--noout", "-"}, text.toUtf8());
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
}
