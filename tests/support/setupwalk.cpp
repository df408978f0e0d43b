#include "support/setupwalk.h"

#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <gtest/gtest.h>

namespace support {
namespace {

const QString kTitle = QStringLiteral("Kavrel Suite");
constexpr std::chrono::milliseconds kLongestRun = std::chrono::minutes(3);

} // namespace

SetupWalk::SetupWalk(const QString& program, const QStringList& arguments)
{
    m_run.start(program, arguments);
    EXPECT_TRUE(m_run.waitForStarted());
}

SetupWalk::~SetupWalk()
{
    if (m_run.state() != QProcess::NotRunning) {
        m_run.kill();
        m_run.waitForFinished();
    }
}

QString SetupWalk::next(const QString& screenshot)
{
    return nextWithin(screenshot, kPatience);
}

QString SetupWalk::nextOnceDone(const QString& screenshot)
{
    return nextWithin(screenshot, kLongestRun);
}

QString SetupWalk::nextWithin(const QString& screenshot, std::chrono::milliseconds deadline)
{
    const QString window = waitForAnotherWindow(kTitle, m_seen, deadline);
    EXPECT_FALSE(window.isEmpty()) << "no window after " << m_seen.size() << " windows; "
                                   << m_run.readAllStandardError().toStdString();
    if (!m_seen.isEmpty()) {
        EXPECT_TRUE(waitUntilGone(m_seen.back()));
    }
    m_seen.append(window);
    saveScreen(screenshot);
    return window;
}

void SetupWalk::press(const QString& window, const QStringList& keys)
{
    EXPECT_TRUE(pressKeys(window, keys));
}

void SetupWalk::click(const QString& window, int x, int y)
{
    const Finished clicked =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_EQ(clicked.exitCode, 0) << clicked.errors.toStdString();
}

void SetupWalk::type(const QString& text)
{
    const Finished typed =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    EXPECT_EQ(typed.exitCode, 0) << typed.errors.toStdString();
}

int SetupWalk::finish()
{
    EXPECT_TRUE(m_run.waitForFinished(int(kLongestRun.count())));
    return m_run.exitCode();
}

} // namespace support
