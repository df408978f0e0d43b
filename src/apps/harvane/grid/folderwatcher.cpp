#include "harvane/grid/folderwatcher.h"

#include "harvane/grid/applicationlistmodelthread.h"

#include <QDir>

#include <atomic>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace harvane {

namespace {

/// A file becomes a program by its name or, without an extension, when it is allowed to run: a copy
/// gets its name before its permissions.
constexpr std::uint32_t kProgramChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

std::atomic<std::chrono::milliseconds::rep> settleTime{10000};

/// Waits until one of the two is readable or the time is over: the readable one, -1 after the
/// time, or -2 when the wait itself failed.
int waitForEither(int first, int second, int timeout)
{
    pollfd descriptors[] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
    const int ready = ::poll(descriptors, 2, timeout);
    if (ready < 0)
        return -2;
    if (ready == 0)
        return -1;
    return (descriptors[0].revents & POLLIN) ? first : second;
}

} // namespace

QellFolderWatcher::QellFolderWatcher(const QString& folder, QObject* parent)
    : QThread(parent)
    , m_folder(folder)
    , m_stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_notification(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Set up here, so that no change after the construction is missed.
    m_watching =
        m_notification && m_stop
        && ::inotify_add_watch(m_notification.get(), QFile::encodeName(m_folder).constData(),
                               kProgramChanges | IN_ONLYDIR)
               >= 0;
    countExecutables();
}

QellFolderWatcher::~QellFolderWatcher()
{
    const std::uint64_t one = 1;
    if (m_stop.get() >= 0) [[maybe_unused]]
        const auto written = ::write(m_stop.get(), &one, sizeof one);
    // The watch waits for its stop with every change and every settling, so it ends at once.
    wait();
}

void QellFolderWatcher::setSettleTime(std::chrono::milliseconds time)
{
    settleTime = time.count();
}

int QellFolderWatcher::countExecutables()
{
    int count = 0;
    for (const QFileInfo& entry :
         QDir(m_folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString name = QellApplicationListModelThread::windowsName(entry.absoluteFilePath());
        if (name.endsWith(u".exe"_qs, Qt::CaseInsensitive))
            ++count;
    }
    m_executableCount = count;
    return count;
}

void QellFolderWatcher::run()
{
    if (!m_watching)
        return;
    // A folder without programs is still watched: a package may make its modules' folders there
    // before it writes its program, and a program may come back after the last one went.
    while (waitForChange(m_notification)) {
        const int before = m_executableCount;
        if (countExecutables() == 0) {
            emit Sig_FolderChanged(m_folder);
            continue;
        }
        // What changes while it settles is read at the next turn.
        if (!settle())
            return;
        if (countExecutables() == before)
            emit Sig_UpdateFakeAddons();
        else
            emit Sig_FolderChanged(m_folder);
        // The next change is measured against the latest count.
        countExecutables();
    }
}

bool QellFolderWatcher::waitForChange(const platform::FileDescriptor& notification)
{
    if (waitForEither(notification.get(), m_stop.get(), -1) != notification.get())
        return false;
    drain(notification);
    return true;
}

bool QellFolderWatcher::settle()
{
    return waitForEither(m_stop.get(), m_stop.get(), int(settleTime.load())) == -1;
}

void QellFolderWatcher::drain(const platform::FileDescriptor& notification)
{
    alignas(inotify_event) char buffer[4096];
    while (::read(notification.get(), buffer, sizeof buffer) > 0) {
    }
}

} // namespace harvane
