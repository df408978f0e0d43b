/*
 * Starts an installed program and checks what a removal and a repair do to its process and its
 * file. While a Handler lives, it is the installer's external user interface: it keeps the text of
 * the files-in-use message and gives one fixed answer, which decides whether the removal goes on.
 * Product and process are carried from step to step, so the order within a test matters.
 */
#include "support/wixlpackage.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"

#include "support/files.h"
#include "support/wait.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace platform::msi;

namespace {

QString installedProgram()
{
    return platform::knownFolder(platform::Folder::ProgramFiles) + "/Test/bin/waiter";
}

/// A product whose program runs until it is ended.
msitest::Product productWithAProgram()
{
    msitest::Product product;
    // The program is a copy of the sleep command, so the argument 600 keeps it running for ten
    // minutes, far beyond the ten-second waits.
    product.files = {{"bin/waiter", support::readFile("/bin/sleep")}, {"readme.txt", "Read me.\n"}};
    return product;
}

/// The handler for the removal: it hears which programs run and answers with `answer`.
struct Handler
{
    explicit Handler(int answer)
    {
        setExternalUi(
            [this, answer](std::uint32_t type, const QString& text) {
                // The top byte of the type is the kind of message; the mask drops the flags below
                // it.
                if ((type & 0xFF000000) == kRmFilesInUse)
                    heard = text;
                return answer;
            },
            filterBit(kRmFilesInUse));
    }
    // The registered lambda holds `this`, so it must be taken out before the object is gone.
    ~Handler() { setExternalUi({}, 0); }
    QString heard;
};

} // namespace

TEST(MsiRunningPrograms, ARemovalEndsTheProductsRunningProgramsUnlessTheHandlerCancels)
{
    const msitest::Product product = productWithAProgram();
    ASSERT_EQ(installProduct(msitest::makePackage(product), ""), kSuccess);
    QProcess running;
    running.start(installedProgram(), {"600"});
    ASSERT_TRUE(running.waitForStarted());
    const QString expected = QStringLiteral("0: 1 1: waiter 2: %1 ").arg(running.processId());

    {
        Handler refusing(kCancel);
        EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kUserExit);
        EXPECT_EQ(refusing.heard, expected);
    }
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo(installedProgram()).isExecutable());

    for (const int answer : {int(kNoAnswer), int(kOk)}) {
        // The first pass finds the program still running after the cancelled removal. The second
        // finds it ended and the product removed, so it installs and starts both anew.
        if (running.state() != QProcess::Running) {
            ASSERT_EQ(installProduct(msitest::makePackage(product), ""), kSuccess);
            running.start(installedProgram(), {"600"});
            ASSERT_TRUE(running.waitForStarted());
        }
        Handler leaving(answer);
        EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess)
            << answer;
        EXPECT_TRUE(running.waitForFinished(10000)) << "the program still runs, " << answer;
        EXPECT_FALSE(QFileInfo::exists(installedProgram()));
    }
}

TEST(MsiRunningPrograms, ARepairEndsTheProgramsWhoseFilesItReplaces)
{
    const msitest::Product product = productWithAProgram();
    ASSERT_EQ(installProduct(msitest::makePackage(product), ""), kSuccess);
    QProcess running;
    running.start(installedProgram(), {"600"});
    ASSERT_TRUE(running.waitForStarted());

    EXPECT_EQ(configureProduct(product.productCode, 0, InstallState::Local, "REINSTALL=ALL"),
              kSuccess);
    EXPECT_TRUE(running.waitForFinished(10000)) << "the program runs on from a replaced file";
    EXPECT_TRUE(QFileInfo(installedProgram()).isExecutable());
}
