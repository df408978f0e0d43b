// A files-only partnership synchronised by the sync application's run: the run creates
// FF.Control by its ProgID, waits for its end and tells its own parent.

#include "fenlowfixture.h"

#include "quenlo2/run/configuration.h"
#include "quenlo2/run/synchsupport.h"

#include "support/files.h"
#include "support/wait.h"

#include <gtest/gtest.h>

using namespace fenlowtest;

namespace {

TEST_F(FenlowTest, TheSyncApplicationsRunSynchronisesTheFoldersAndIsTold)
{
    writeTestFile(pcFile(u"from the PC.txt"_qs), "pc");
    writeTestFile(phoneFile(u"from the phone.txt"_qs), "phone");
    writeProfile();
    quenlo2::CConfiguration configuration(m_profile);
    quenlo2::CConfig config;
    config.SetConfiguration(&configuration);
    ParentWindow parent;
    quenlo2::CSynchSupport run;
    run.Create(platform::WindowHandle(std::uint32_t(parent.handle())), &config, nullptr);

    EXPECT_EQ(run.RunSync(1, 0x800, m_sink.get()), 0);
    EXPECT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].lParam, 0);
    EXPECT_EQ(support::readFile(phoneFile(u"from the PC.txt"_qs)), "pc");
    EXPECT_EQ(support::readFile(pcFile(u"from the phone.txt"_qs)), "phone");
    EXPECT_EQ(changeEntries().size(), 2u);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
}

} // namespace
