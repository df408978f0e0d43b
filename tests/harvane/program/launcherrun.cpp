#include "launcherrun.h"

#include "platform/registry.h"
#include "platform/resolver.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"

#include <QElapsedTimer>
#include <QImage>

#include <algorithm>

LauncherRun::LauncherRun(QString failureScreen)
    : m_failureScreen(std::move(failureScreen))
{}

LauncherRun::~LauncherRun()
{
    if (m_launcher.state() != QProcess::NotRunning) {
        m_launcher.kill();
        m_launcher.waitForFinished();
    }
}

void LauncherRun::SetUp()
{
    ASSERT_TRUE(m_tray.isRunning()) << "trayer did not start";
    // A test that ran before in this process may have left the pointer where the balloons come,
    // and a balloon under the pointer stays.
    ASSERT_EQ(support::run(u"xdotool"_qs, {u"mousemove"_qs, u"0"_qs, u"0"_qs}).exitCode, 0);
}

void LauncherRun::TearDown()
{
    if (HasFailure())
        support::saveScreen(m_failureScreen);
}

QString LauncherRun::launch()
{
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(platform::findProgram(u"Harvane"_qs), {});
    EXPECT_TRUE(m_launcher.waitForStarted());
    // The launcher's dialogs carry its title, and one may be up as soon as the window itself: a
    // question about a phone's support, listed before the window.
    m_window = support::waitForMainWindow(u"Kavrel Harvane"_qs);
    return m_window;
}

bool LauncherRun::exitWithin(std::chrono::milliseconds limit)
{
    QElapsedTimer exiting;
    exiting.start();
    support::run(platform::findProgram(u"Harvane"_qs), {u"-exit"_qs});
    const qint64 left = std::max<qint64>(limit.count() - exiting.elapsed(), 0);
    return m_launcher.waitForFinished(int(left)) && m_launcher.exitStatus() == QProcess::NormalExit
           && exiting.elapsed() <= limit.count();
}

QString selectedPhone()
{
    return platform::Registry::user()
        .string(u"Software\\Kavrel\\Portmoot"_qs, u"selectedPhone"_qs)
        .value_or(QString());
}

qint64 launcherId(const QString& window)
{
    return support::run(u"xdotool"_qs, {u"getwindowpid"_qs, window}).output.trimmed().toLongLong();
}

namespace {

/// The grid's square cells, right of the phone pane's column.
constexpr int kCell = 68;
constexpr int kGridTop = 61;
constexpr int kPhoneColumn = 156;

} // namespace

QPoint gridCell(int index, int windowWidth)
{
    const int columns = (windowWidth - 2 - kPhoneColumn) / kCell;
    return {1 + kPhoneColumn + (index % columns) * kCell + kCell / 2,
            kGridTop + (index / columns) * kCell + kCell / 2};
}

bool gridCellShowsPicture(const QString& window, int index)
{
    const QRect place = support::windowGeometry(window);
    const QPoint middle = place.topLeft() + gridCell(index, place.width());
    const QImage screen = support::grabScreen();
    if (!screen.rect().contains(middle))
        return false;
    // The pictures fill the cell's middle and leave a margin of the grid's background around it.
    constexpr int kMargin = kCell / 2 - 4;
    constexpr int kHalfMiddle = 16;
    const QRgb background = screen.pixel(middle - QPoint(kMargin, kMargin));
    int painted = 0;
    for (int y = -kHalfMiddle; y < kHalfMiddle; ++y) {
        for (int x = -kHalfMiddle; x < kHalfMiddle; ++x) {
            if (screen.pixel(middle + QPoint(x, y)) != background)
                ++painted;
        }
    }
    return painted > 2 * kHalfMiddle * kHalfMiddle;
}

bool clickGridItem(const QString& window, int index)
{
    if (!support::waitUntil([&] { return gridCellShowsPicture(window, index); }))
        return false;
    return support::clickInWindow(window, gridCell(index, support::windowGeometry(window).width()));
}

bool clickAnswer(const QString& balloon)
{
    // From the balloon's left and from its bottom.
    const QPoint answerButton(170, 60);
    const QRect place = support::windowGeometry(balloon);
    return support::clickInWindow(balloon,
                                  QPoint(answerButton.x(), place.height() - answerButton.y()));
}

QStringList otherWindowsOf(qint64 launcher, const QStringList& known)
{
    QStringList windows;
    for (const QString& window : support::searchWindows({u"--pid"_qs, QString::number(launcher)})) {
        if (!known.contains(window) && support::windowGeometry(window).width() > 100)
            windows.append(window);
    }
    return windows;
}
