/*
 * Carries messages, log lines and cancellation between a running installation and the program that
 * hosts it. Process-wide settings are stored under a mutex, and a session copies the handler,
 * filter and log choice when it is built, so later changes reach only later sessions.
 * Notifications pass through one method that applies the filter and remembers a cancel. A separate
 * lock object, polled for a short while, keeps installations from running side by side.
 */
#include "platform/msi/session.h"

#include "platform/namedlock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <mutex>

namespace platform::msi {
namespace {

/// What later calls of this process use.
struct Settings
{
    // Guards all the fields below; take it before reading or writing them.
    std::mutex mutex;
    UiLevel level = UiLevel::Default;
    MessageHandler handler;
    std::uint32_t filter = 0;
    std::uint32_t logMode = 0;
    QString logPath;
    bool logAppend = false;
};

Settings& settings()
{
    // Never deleted, so the settings stay usable while other static objects are destroyed at exit.
    static Settings* instance = new Settings;
    return *instance;
}

constexpr int kLockWaitMilliseconds = 1000;
constexpr int kLockPollMilliseconds = 25;

} // namespace

UiLevel setInternalUi(UiLevel level)
{
    std::lock_guard guard(settings().mutex);
    const UiLevel previous = settings().level;
    // NoChange only asks for the current level.
    if (level != UiLevel::NoChange)
        settings().level = level;
    return previous;
}

MessageHandler setExternalUi(MessageHandler handler, std::uint32_t filter)
{
    std::lock_guard guard(settings().mutex);
    MessageHandler previous = std::move(settings().handler);
    settings().handler = std::move(handler);
    settings().filter = filter;
    return previous;
}

std::uint32_t enableLog(std::uint32_t mode, const QString& path, bool append)
{
    std::lock_guard guard(settings().mutex);
    settings().logMode = mode;
    settings().logPath = path;
    settings().logAppend = append;
    return kSuccess;
}

QString executeLockName()
{
    return QStringLiteral("Global\\_MSIExecute");
}

Session::Session()
{
    QString logPath;
    bool append = false;
    {
        // The guard ends with this block, before the handler is first called. A handler may
        // therefore call setExternalUi, which would otherwise block on the same mutex.
        std::lock_guard guard(settings().mutex);
        m_handler = settings().handler;
        m_filter = settings().filter;
        logPath = settings().logPath;
        append = settings().logAppend;
    }
    if (!logPath.isEmpty()) {
        m_log = std::make_unique<QFile>(logPath);
        const auto mode = QIODevice::WriteOnly | QIODevice::Text
                          | (append ? QIODevice::Append : QIODevice::Truncate);
        // A log that cannot be opened does not stop the session; log() then does nothing.
        if (!m_log->open(mode))
            m_log.reset();
    }
    message(kInitialize, QString());
}

Session::~Session()
{
    // This runs inside a destructor, so an exception from the handler would end the process.
    message(kTerminate, QString());
}

int Session::message(std::uint32_t type, const QString& text)
{
    if (!m_handler || (m_filter & filterBit(type)) == 0)
        return kNoAnswer;
    const int answer = m_handler(type, text);
    // The top byte of the type is the kind of message and the lower bits carry extras such as an
    // icon, so they are masked off. A cancel given to another kind is only returned, and the
    // caller must act on it.
    if (answer == kCancel
        && ((type & 0xFF000000) == kProgress || (type & 0xFF000000) == kActionStart))
        m_cancelled = true;
    return answer;
}

void Session::log(const QString& line)
{
    if (!m_log)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    m_log->write((stamp + u' ' + line + u'\n').toUtf8());
    // Flushed line by line, so that the lines already written survive if the process dies.
    m_log->flush();
}

void Session::actionStart(const QString& action, const QString& description)
{
    log(QStringLiteral("Action start: %1").arg(action));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    // All three texts are filled in by one arg call, so a percent sign in an action or description
    // is not taken for a placeholder.
    message(kActionStart, QStringLiteral("Action %1: %2. %3").arg(stamp, action, description));
}

void Session::error(std::uint32_t id, const QString& detail)
{
    log(QStringLiteral("Error %1: %2").arg(id).arg(detail));
    constexpr std::uint32_t kOkButtonWithErrorIcon = 0x10;
    message(kError | kOkButtonWithErrorIcon, QStringLiteral("1: ID%1 2: %2 ").arg(id).arg(detail));
}

void Session::progressReset(std::uint64_t total, bool inScript)
{
    // A total of 1000 within the script gives "1: 0 2: 1000 3: 0 4: 1 ".
    const QString record =
        QStringLiteral("1: 0 2: %1 3: 0 4: %2 ").arg(total).arg(inScript ? 1 : 0);
    if (message(kProgress, record) == kCancel)
        m_cancelled = true;
}

bool Session::progress(std::uint64_t ticks)
{
    if (message(kProgress, QStringLiteral("1: 2 2: %1 ").arg(ticks)) == kCancel)
        m_cancelled = true;
    // An earlier cancel counts as well, so false can come back although this message was not
    // cancelled.
    return !m_cancelled;
}

struct ExecuteLock::Lock
{
    NamedLock lock{executeLockName()};
};

ExecuteLock::ExecuteLock()
    : m_lock(std::make_unique<Lock>())
{
    QDeadlineTimer deadline(kLockWaitMilliseconds);
    for (;;) {
        m_held = m_lock->lock.tryLock();
        // The lock is tried before the time is checked, so there is at least one attempt. After
        // about a second the constructor gives up without an error and m_held stays false.
        if (m_held || deadline.hasExpired())
            break;
        QThread::msleep(kLockPollMilliseconds);
    }
}

ExecuteLock::~ExecuteLock()
{
    // Unlocks only what this object got, never a lock that another holder has.
    if (m_held)
        m_lock->lock.unlock();
}

} // namespace platform::msi
