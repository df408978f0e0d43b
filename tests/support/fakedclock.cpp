#include "support/fakedclock.h"

#include <QDir>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace support {
namespace {

constexpr char kPreload[] = "LD_PRELOAD";
/// The faked clock, in the form of faketime's -f.
constexpr char kTime[] = "FAKETIME";
constexpr char kRealElapsedTime[] = "FAKETIME_DONT_FAKE_MONOTONIC";
/// The semaphore and memory that the programs on one clock share. A program that finds none
/// makes its own, which stays behind.
constexpr char kSharedState[] = "FAKETIME_SHARED";

constexpr int kLongestAnswerMs = 60'000;
/// faketime does not start where a semaphore of its process id was left by a killed program.
constexpr int kHolderTries = 3;

/// Where the system keeps the named semaphores and memory of its programs.
constexpr char kSharedMemory[] = "/dev/shm";

/// Whether the process of that id runs, or cannot be told from one that does.
bool runs(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

/// What faketime's program tells as it starts.
struct Holding
{
    QByteArray library;
    QByteArray sharedState;
    QByteArray time;
    QDateTime startedAt;
};

/// The lines that the program writes until it wrote `count` or ended.
QList<QByteArray> firstLines(QProcess& program, qsizetype count)
{
    QByteArray told;
    while (told.count('\n') < count && program.waitForReadyRead(kLongestAnswerMs))
        told += program.readAllStandardOutput();
    QList<QByteArray> lines = told.split('\n');
    lines.resize(std::min(lines.size(), count));
    return lines;
}

/// Starts faketime on `time`, with none of the variables of a faked clock that this process may
/// give its programs already, around a program that waits for its input to close and first tells
/// the clock's library, the state that it shares, the clock as faketime gives it and its time.
std::optional<Holding> startHolder(QProcess& holder, const QString& time)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {kPreload, kTime, kSharedState})
        environment.remove(QString::fromLatin1(name));
    holder.setProcessEnvironment(environment);
    holder.start(QStringLiteral("faketime"),
                 {QStringLiteral("-f"), time, QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("echo \"$LD_PRELOAD\"; echo \"$FAKETIME_SHARED\"; "
                                 "echo \"$FAKETIME\"; date +%s; exec cat")});
    const QList<QByteArray> lines = firstLines(holder, 4);
    bool read = false;
    const qint64 seconds = lines.value(3).toLongLong(&read);
    if (!read || lines[0].isEmpty() || lines[1].isEmpty() || lines[2].isEmpty())
        return std::nullopt;
    return Holding{lines[0], lines[1], lines[2], QDateTime::fromSecsSinceEpoch(seconds)};
}

std::optional<Holding> startHolderInTries(QProcess& holder, const QString& time)
{
    for (int tries = 0; tries < kHolderTries; ++tries) {
        if (std::optional<Holding> holding = startHolder(holder, time))
            return holding;
        holder.waitForFinished(kLongestAnswerMs);
    }
    return std::nullopt;
}

QByteArray withLibrary(const QByteArray& preloaded, const QByteArray& library)
{
    if (preloaded.split(':').contains(library))
        return preloaded;
    return preloaded.isEmpty() ? library : library + ':' + preloaded;
}

} // namespace

void removeClocksLeftBehind()
{
    // "faketime_shm_ID", and "sem.faketime_sem_ID" for the semaphore.
    static const QRegularExpression state(u"^(sem\\.)?faketime_(sem|shm)_(\\d+)$"_qs);
    QDir folder(QString::fromLatin1(kSharedMemory));
    for (const QString& name : folder.entryList({u"*faketime_*"_qs}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch named = state.match(name);
        if (named.hasMatch() && !runs(pid_t(named.captured(3).toLongLong())))
            folder.remove(name);
    }
}

FakedClock::FakedClock(const QString& time)
    : m_holder(std::make_unique<QProcess>())
{
    removeClocksLeftBehind();
    const std::optional<Holding> holding = startHolderInTries(*m_holder, time);
    if (!holding) {
        m_errors = m_holder->readAllStandardError();
        return;
    }
    change(kPreload, withLibrary(qgetenv(kPreload), holding->library));
    change(kSharedState, holding->sharedState);
    change(kRealElapsedTime, QByteArray("1"));
    change(kTime, holding->time);
    m_startedAt = holding->startedAt;
}

FakedClock::~FakedClock()
{
    for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
        if (kept->second)
            qputenv(kept->first, *kept->second);
        else
            qunsetenv(kept->first);
    }
    m_holder->closeWriteChannel();
    if (!m_holder->waitForFinished(kLongestAnswerMs)) {
        m_holder->kill();
        m_holder->waitForFinished();
    }
}

void FakedClock::setOffset(qint64 seconds)
{
    change(kTime, (seconds < 0 ? "" : "+") + QByteArray::number(seconds));
}

void FakedClock::change(const char* name, const QByteArray& value)
{
    if (std::ranges::none_of(m_kept, [name](const auto& kept) { return kept.first == name; })) {
        m_kept.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
    }
    qputenv(name, value);
}

} // namespace support
