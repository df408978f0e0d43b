/*
 * Runs short shell commands as external packages through CInstallerMsi and reads the outcome from
 * the message posted to a Recorder.
 */
#include "messagerecorder.h"

#include "installer/services/installermsi.h"

#include <gtest/gtest.h>

using namespace installer;
using installertest::Recorder;

namespace {

constexpr int kTimeout = 20000;

} // namespace

TEST(ExternalPackage, ItsExitCodeDecidesWhetherItInstalled)
{
    const struct
    {
        const char* commandLine;
        std::uint32_t message;
        // A program that cannot be started also gives 0, so the message, not this value, separates
        // failure from success.
        std::uintptr_t result;
    } runs[] = {
        {"/bin/sh -c \"exit 0\"", IWM_EXE_DONE, 0},
        {"/bin/sh -c \"exit 1\"", IWM_INSTALL_FAILED, 1},
        {"/bin/sh -c \"exit 42\"", IWM_INSTALL_FAILED, 42},
        // A package that a signal ended failed.
        {"/bin/sh -c \"kill -9 $$\"", IWM_INSTALL_FAILED, 1603},
        {"/nonexistent/setup.exe", IWM_INSTALL_FAILED, 0},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.commandLine);
        // A fresh recorder for each run keeps earlier messages out of the count below.
        Recorder recorder;
        CInstallerMsi msi(&recorder, true);
        ASSERT_TRUE(msi.RequestRunExe("Maps", QString::fromUtf8(run.commandLine), kTimeout, {}));
        const std::optional<WindowMessage> reported = recorder.waitFor(run.message);
        ASSERT_TRUE(reported.has_value());
        EXPECT_EQ(reported->wParam, run.result);
        EXPECT_EQ(reported->text, "Maps");
        // One run posts exactly one message, so success and failure are never both reported.
        EXPECT_EQ(recorder.messages().size(), 1u);
    }
}
