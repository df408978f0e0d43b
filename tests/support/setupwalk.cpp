/*
 * Walks an installer's wizard on an X display with two processes side by side: the installer, and
 * an xprop that reports each change of the window list. readListed turns the reports into window
 * ids in the order of their first listing, and nextWithin picks the first one with the wizard's
 * title that it has not returned yet. Callers alternate between asking for the next window and
 * sending it input, and call finish at the end. Problems are reported as non-fatal checks, so the
 * walk goes on after one.
 */
#include "support/setupwalk.h"

#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace support {
namespace {

const QString kTitle = QStringLiteral("Kavrel Suite");
// Bounds both the wait for the page after a progress page and the wait for the installer's end; as
// a count it is 180000 milliseconds.
constexpr std::chrono::milliseconds kLongestRun = std::chrono::minutes(3);

} // namespace

SetupWalk::SetupWalk(const QString& program, const QStringList& arguments)
{
    // The X server keeps every change of the list for the listener until it is read, however
    // late that is; a line is written for each change.
    m_listing.start(QStringLiteral("stdbuf"),
                    {QStringLiteral("-oL"), QStringLiteral("xprop"), QStringLiteral("-root"),
                     QStringLiteral("-spy"), QStringLiteral("_NET_CLIENT_LIST")});
    EXPECT_TRUE(m_listing.waitForStarted());
    m_run.start(program, arguments);
    EXPECT_TRUE(m_run.waitForStarted());
}

SetupWalk::~SetupWalk()
{
    // `xprop -spy` does not end by itself, and the installer may still be open when a test gives
    // up halfway.
    for (QProcess* process : {&m_run, &m_listing}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

QString SetupWalk::titleOf(const QString& window)
{
    if (const auto known = m_titles.constFind(window); known != m_titles.cend())
        return *known;
    const QString title = windowName(window);
    // An empty title is not stored, so the window is asked again at the next poll. A stored title
    // still answers after the window has gone.
    if (!title.isEmpty())
        m_titles.insert(window, title);
    return title;
}

void SetupWalk::readListed()
{
    // A line such as "_NET_CLIENT_LIST(WINDOW): window id # 0x600007, 0x800003".
    static const QRegularExpression window(QStringLiteral("0x([0-9a-fA-F]+)"));
    m_unreadListing += m_listing.readAllStandardOutput();
    // Output arrives in arbitrary pieces, so only whole lines are parsed and the rest is kept.
    // Otherwise an id cut after "0x6000" would be taken for a window of its own.
    const qsizetype end = m_unreadListing.lastIndexOf('\n');
    if (end < 0)
        return;
    const QString lines = QString::fromLatin1(m_unreadListing.left(end));
    m_unreadListing.remove(0, end + 1);
    for (const QRegularExpressionMatch& match : window.globalMatch(lines)) {
        // Ids are kept as decimal text: 0x600007 becomes "6291463". Each report repeats the whole
        // list, so only ids not yet known are appended, which keeps the order of first listing.
        const QString id = QString::number(match.captured(1).toULongLong(nullptr, 16));
        if (!m_listed.contains(id))
            m_listed.append(id);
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
    QString window;
    const bool listed = waitUntil(
        [&] {
            readListed();
            // Returns one window per call: if two pages came between two polls, the later one is
            // left for the next call.
            for (const QString& candidate : m_listed) {
                if (!m_seen.contains(candidate) && titleOf(candidate) == kTitle) {
                    window = candidate;
                    return true;
                }
            }
            return false;
        },
        deadline);
    EXPECT_TRUE(listed) << "no window after " << m_seen.size() << " windows; "
                        << m_run.readAllStandardError().toStdString();
    // The page before must be gone before the screen is saved, or the picture could still show it.
    // This has to precede the append, which changes what back() is.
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

// No window is named, so the keys go to whatever has the focus, with 20 milliseconds between them.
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
