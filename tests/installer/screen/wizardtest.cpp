#include "platform/folders.h"

#include "support/files.h"
#include "support/surroundings.h"
#include "support/xwindows.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Kavrel Suite");

/// One run of the shipped KavrelSetup, page by page as a user walks it with the keyboard.
class Walk
{
public:
    explicit Walk(const QStringList& arguments = {})
    {
        m_run.start(QStringLiteral(SUITE_SETUP_PROGRAM), arguments);
        EXPECT_TRUE(m_run.waitForStarted());
    }
    ~Walk()
    {
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
    }

    /// The next window of the installer: a page or dialog not seen before.
    QString next(const QString& screenshot)
    {
        const QString window = support::waitForAnotherWindow(kTitle, m_seen);
        EXPECT_FALSE(window.isEmpty()) << "no window after " << m_seen.size() << " windows; "
                                       << m_run.readAllStandardError().toStdString();
        // The page that was left goes once the new one is there.
        if (!m_seen.isEmpty()) {
            EXPECT_TRUE(support::waitUntilGone(m_seen.back()));
        }
        m_seen.append(window);
        support::saveScreen(screenshot);
        return window;
    }

    void press(const QString& window, const QStringList& keys)
    {
        EXPECT_TRUE(support::pressKeys(window, keys));
    }

    int finish()
    {
        EXPECT_TRUE(m_run.waitForFinished(120000));
        return m_run.exitCode();
    }

private:
    QProcess m_run;
    QStringList m_seen;
};

QString installed()
{
    return platform::knownFolder(platform::Folder::ProgramFiles) + QStringLiteral("/Kavrel");
}

} // namespace

TEST(InstallerWizard, TheKeyboardAloneInstallsRepairsAndRemovesTheSuite)
{
    {
        Walk walk;
        const QString language = walk.next("installer-language-dialog");
        walk.press(language, {"Return"});
        const QString welcome = walk.next("installer-welcome");
        walk.press(welcome, {"Return"});
        const QString licence = walk.next("installer-licence");
        // Next waits for the agreement: Alt+Right on the declined licence stays.
        walk.press(licence, {"alt+Right"});
        walk.press(licence, {"Up"});
        support::saveScreen("installer-licence-accepted");
        walk.press(licence, {"alt+Right"});
        const QString start = walk.next("installer-destination");
        walk.press(start, {"Return"});
        const QString selection = walk.next("installer-selection");
        walk.press(selection, {"Return"});
        walk.next("installer-progress");
        const QString complete = walk.next("installer-complete");
        walk.press(complete, {"Return"});
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_TRUE(QFileInfo(installed() + "/Harvane").isExecutable());
    QFile::remove(installed() + "/Flickwell");

    {
        Walk walk;
        const QString maintenance = walk.next("installer-maintenance");
        walk.press(maintenance, {"Return"});
        walk.next("installer-repair-progress");
        const QString complete = walk.next("installer-repair-complete");
        walk.press(complete, {"Return"});
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_TRUE(QFileInfo(installed() + "/Flickwell").isExecutable());

    {
        Walk walk;
        const QString maintenance = walk.next("installer-maintenance-remove");
        walk.press(maintenance, {"Tab", "Return"});
        walk.next("installer-remove-progress");
        const QString complete = walk.next("installer-remove-complete");
        walk.press(complete, {"Return"});
        ASSERT_EQ(walk.finish(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(installed() + "/Harvane"));
}
