#include "harvane/processes/waitforprocessthread.h"

#include "harvane/base/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace harvane {

namespace {

std::atomic<std::chrono::milliseconds::rep> firstLookTime{5000};
std::atomic<std::chrono::milliseconds::rep> lookInterval{1000};

/// The names of a process: that of its program file and its own, which for a script is the
/// script's and not its interpreter's.
QStringList namesOf(const QString& processFolder)
{
    QStringList names;
    if (const QString program = QFileInfo(processFolder + u"/exe"_qs).symLinkTarget();
        !program.isEmpty())
        names.append(QFileInfo(program).fileName());
    QFile name(processFolder + u"/comm"_qs);
    if (name.open(QIODevice::ReadOnly))
        names.append(QString::fromUtf8(name.readAll()).trimmed());
    return names;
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
    QellLog::write(u"Process Ended!"_qs);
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
        if (!isNumber)
            continue;
        const QStringList names = namesOf(u"/proc/"_qs + process);
        if (std::any_of(names.begin(), names.end(),
                        [&](const QString& name) { return isNamed(name, m_processName); }))
            return true;
    }
    return false;
}

} // namespace harvane
