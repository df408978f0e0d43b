#include "harvane/processes/waitforprocessthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>

namespace harvane {

namespace {

std::atomic<std::chrono::milliseconds::rep> firstLookTime{5000};
std::atomic<std::chrono::milliseconds::rep> lookInterval{1000};

/// The program of a process: the name of its program file, else its own name.
QString programOf(const QString& processFolder)
{
    const QString program = QFileInfo(processFolder + u"/exe"_qs).symLinkTarget();
    if (!program.isEmpty())
        return QFileInfo(program).fileName();
    QFile name(processFolder + u"/comm"_qs);
    return name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()).trimmed() : QString();
}

bool isNamed(const QString& program, const QString& name)
{
    return program.compare(name, Qt::CaseInsensitive) == 0
           || (program + u".exe"_qs).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

WaitForProcessThread::WaitForProcessThread(QObject* parent, const QString& processName)
    : QThread(parent)
    , m_processName(processName.trimmed())
{}

WaitForProcessThread::~WaitForProcessThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_stopped.notify_all();
    wait();
}

void WaitForProcessThread::setTimes(std::chrono::milliseconds firstLook,
                                    std::chrono::milliseconds interval)
{
    firstLookTime = firstLook.count();
    lookInterval = interval.count();
}

bool WaitForProcessThread::pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    return !m_stopped.wait_for(lock, time, [this] { return m_stopRequested; });
}

void WaitForProcessThread::run()
{
    if (pause(std::chrono::milliseconds(firstLookTime.load()))) {
        while (isProcessRunning() && pause(std::chrono::milliseconds(lookInterval.load()))) {
        }
    }
    std::printf("Process Ended!\n");
    std::fflush(stdout);
    emit Sig_processEnded();
    emit Sig_installDone();
}

bool WaitForProcessThread::isProcessRunning() const
{
    const QStringList processes = QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopRequested)
                return false;
        }
        bool isNumber = false;
        process.toUInt(&isNumber);
        if (isNumber && isNamed(programOf(u"/proc/"_qs + process), m_processName))
            return true;
    }
    return false;
}

} // namespace harvane
