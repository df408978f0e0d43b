#include "support/fixedday.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace support {
namespace {

constexpr char kPreload[] = "LD_PRELOAD";
/// The faked clock's offset from the real one, in seconds.
constexpr char kOffset[] = "FAKETIME";
constexpr char kRealElapsedTime[] = "FAKETIME_DONT_FAKE_MONOTONIC";
/// The semaphore and memory that the programs on one clock share. A program that finds none
/// makes its own, which stays behind where it is killed.
constexpr char kSharedState[] = "FAKETIME_SHARED";

constexpr int kLongestAnswerMs = 60'000;
/// faketime does not start where a semaphore of its process id was left by a killed program.
constexpr int kHolderTries = 3;

/// What faketime's program tells as it starts.
struct Holding
{
    QByteArray library;
    QByteArray sharedState;
    QDateTime realTime;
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

/// Starts faketime, with no offset and none of the variables of a faked clock that this process
/// may give its programs already, around a program that waits for its input to close and first
/// tells the clock's library, the state that it shares and the real time.
std::optional<Holding> startHolder(QProcess& holder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {kPreload, kOffset, kSharedState})
        environment.remove(QString::fromLatin1(name));
    holder.setProcessEnvironment(environment);
    holder.start(QStringLiteral("faketime"),
                 {QStringLiteral("-f"), QStringLiteral("+0"), QStringLiteral("sh"),
                  QStringLiteral("-c"),
                  QStringLiteral("echo \"$LD_PRELOAD\"; echo \"$FAKETIME_SHARED\"; date +%s; "
                                 "exec cat")});
    const QList<QByteArray> lines = firstLines(holder, 3);
    bool read = false;
    const qint64 seconds = lines.value(2).toLongLong(&read);
    if (!read || lines[0].isEmpty() || lines[1].isEmpty())
        return std::nullopt;
    return Holding{lines[0], lines[1], QDateTime::fromSecsSinceEpoch(seconds)};
}

std::optional<Holding> startHolderInTries(QProcess& holder)
{
    for (int tries = 0; tries < kHolderTries; ++tries) {
        if (std::optional<Holding> holding = startHolder(holder))
            return holding;
        holder.waitForFinished(kLongestAnswerMs);
    }
    return std::nullopt;
}

QDateTime firstNoonAfter(const QDateTime& time)
{
    const QDateTime noon(time.date(), QTime(12, 0));
    return noon > time ? noon : QDateTime(time.date().addDays(1), QTime(12, 0));
}

QByteArray withLibrary(const QByteArray& preloaded, const QByteArray& library)
{
    if (preloaded.split(':').contains(library))
        return preloaded;
    return preloaded.isEmpty() ? library : library + ':' + preloaded;
}

} // namespace

FixedDay::FixedDay()
    : m_day(QDate::currentDate())
    , m_holder(std::make_unique<QProcess>())
{
    const std::optional<Holding> holding = startHolderInTries(*m_holder);
    if (!holding) {
        ADD_FAILURE() << "faketime does not run: packages.txt lists it\n"
                      << m_holder->readAllStandardError().constData();
        return;
    }
    const QDateTime noon = firstNoonAfter(holding->realTime);
    change(kPreload, withLibrary(qgetenv(kPreload), holding->library));
    change(kSharedState, holding->sharedState);
    change(kRealElapsedTime, QByteArray("1"));
    change(kOffset, '+' + QByteArray::number(holding->realTime.secsTo(noon)));
    m_day = noon.date();
}

FixedDay::~FixedDay()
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

void FixedDay::change(const char* name, const QByteArray& value)
{
    if (std::ranges::none_of(m_kept, [name](const auto& kept) { return kept.first == name; })) {
        m_kept.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
    }
    qputenv(name, value);
}

} // namespace support
