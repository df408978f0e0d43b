// A files-only partnership synchronised by the sync application's run: the run creates
// FF.Control by its ProgID, waits for its end and tells its own parent.

#include "fenlowfixture.h"

#include "quenlo2/progress/quenlo2dlgautoproxy2.h"
#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "logml/logobject.h"
#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QDialog>

#include <gtest/gtest.h>

using namespace fenlowtest;

namespace {

constexpr std::int16_t kFailureEntry = 8;
constexpr std::uint32_t kOkButton = 20815;

// Runs through the application's own sink and reads the log file back. The configuration, the run
// and its parent window are made once and serve each run of a test.
class QuenloRunTest : public FenlowTest
{
protected:
    QuenloRunTest()
    {
        m_config->SetConfiguration(&m_configuration);
        m_run.Create(platform::WindowHandle(std::uint32_t(m_parent.handle())), m_config.get(),
                     nullptr);
    }

    /// One run through the application's own progress sink, which keeps the run's log and
    /// writes it at the end: the run's result, after its parent was told.
    syncmodel::HRESULT runThroughTheApplicationsSink()
    {
        // The parent window outlives a run, so its messages are cleared for the tests to count
        // those of the latest run.
        m_parent.messages.clear();
        platform::ComponentPtr<quenlo2::CQuenlo2DlgAutoProxy2> sink(
            new quenlo2::CQuenlo2DlgAutoProxy2);
        const syncmodel::HRESULT result = m_run.RunSync(1, 0x800, sink.get());
        // The sink lives in this function, so the close-down is awaited before it is released and
        // before a test reads the log file.
        EXPECT_TRUE(support::waitUntil([&] { return m_parent.closedDown(); }));
        return result;
    }

    /// The entries of the log file the run wrote, as the log reader reads it.
    std::vector<support::LogRecord> logEntries() const
    {
        logml::CLogObjectPtrArray log;
        EXPECT_EQ(logml::ReadLog(support::readFile(m_configuration.LogFilePath()), log), 0);
        std::vector<support::LogRecord> entries;
        for (int index = 0; index < log.GetSize(); ++index) {
            const logml::CLogObject& entry = *log.GetAt(index);
            // Turned into the recording sink's record type, but without its numbers. A test
            // therefore knows a file entry by its VFILE text, not by numbers[0] as changeEntries
            // does.
            entries.push_back(
                {entry.m_nType, entry.m_strTitle, entry.m_strText1, entry.m_strText2});
        }
        return entries;
    }

    // Declared before the config and the run, so it is destroyed after both; the config is given
    // its address.
    quenlo2::CConfiguration m_configuration{m_profile};
    platform::ComponentPtr<quenlo2::CConfig> m_config = quenlo2::CConfig::Create();
    support::TaskParentWindow m_parent;
    quenlo2::CSynchSupport m_run;
};

// Uses the recording sink, so the change entries can be checked directly, without a log file.
TEST_F(FenlowTest, TheSyncApplicationsRunSynchronisesTheFoldersAndIsTold)
{
    writeTestFile(pcFile(u"from the PC.txt"_qs), "pc");
    writeTestFile(phoneFile(u"from the phone.txt"_qs), "phone");
    writeProfile();
    quenlo2::CConfiguration configuration(m_profile);
    const platform::ComponentPtr<quenlo2::CConfig> config = quenlo2::CConfig::Create();
    config->SetConfiguration(&configuration);
    support::TaskParentWindow parent;
    quenlo2::CSynchSupport run;
    run.Create(platform::WindowHandle(std::uint32_t(parent.handle())), config.get(), nullptr);

    EXPECT_EQ(run.RunSync(1, 0x800, m_sink.get()), 0);
    EXPECT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
    // The application's run sends its parent one message, where FF.Control itself sends two to the
    // parent it is given.
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].lParam, 0);
    EXPECT_EQ(support::readFile(phoneFile(u"from the PC.txt"_qs)), "pc");
    EXPECT_EQ(support::readFile(pcFile(u"from the phone.txt"_qs)), "phone");
    // One entry for each file that crossed, one in either direction.
    EXPECT_EQ(changeEntries().size(), 2u);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
}

TEST_F(QuenloRunTest, TheApplicationsLogFileHoldsTheRunsFileEntriesAndItsFailure)
{
    writeTestFile(pcFile(u"from the PC.txt"_qs), "pc");
    writeTestFile(phoneFile(u"from the phone.txt"_qs), "phone");
    writeProfile();

    EXPECT_EQ(runThroughTheApplicationsSink(), 0);
    ASSERT_EQ(m_parent.messages.size(), 1u);
    EXPECT_EQ(m_parent.messages[0].lParam, 0);
    QStringList fileEntries;
    for (const support::LogRecord& entry : logEntries())
        if (entry.type >= 2 && entry.type <= 4 && entry.text.startsWith(u"BEGIN:VFILE"_qs))
            fileEntries.append(entry.text);
    ASSERT_EQ(fileEntries.size(), 2);
    EXPECT_TRUE(fileEntries.join(u'\n').contains(u"from the PC.txt"_qs));
    EXPECT_TRUE(fileEntries.join(u'\n').contains(u"from the phone.txt"_qs));

    // Both sides are equal after the first run, so this file is what the second run has to copy
    // when the phone reports itself full.
    writeTestFile(pcFile(u"a.bin"_qs), QByteArray(4000, 'a'));
    m_phone->fault({u"full"_qs});
    // Armed before the run, because the box is modal and holds the run until it is answered. An
    // ASSERT in here leaves the lambda, not the test.
    support::whenModal<QDialog>([&](QDialog& dialog) {
        auto* ok = qobject_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, kOkButton));
        ASSERT_TRUE(ok);
        ok->click();
    });
    // The outcome is judged by the message to the parent and by the log, not by the returned
    // value.
    runThroughTheApplicationsSink();
    ASSERT_EQ(m_parent.messages.size(), 1u);
    EXPECT_NE(m_parent.messages[0].lParam, 0);
    // The log of this run holds its failure, naming the file it could not copy.
    bool failureLogged = false;
    // One matching entry is enough: the flag stays set once an entry of the failure type names the
    // file.
    for (const support::LogRecord& entry : logEntries())
        failureLogged =
            failureLogged || (entry.type == kFailureEntry && entry.text.contains(u"a.bin"_qs));
    EXPECT_TRUE(failureLogged);
}

} // namespace
