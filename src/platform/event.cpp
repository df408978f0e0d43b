#include "platform/event.h"

#include "platform/deadline.h"
#include "platform/runtimefile.h"

#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <climits>

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace platform {

/// A named event's state lies in a mapped file, so all zeros is a valid one.
struct EventState
{
    /// The generation above the lowest bit, which is the flag: the two change together.
    std::atomic<std::uint64_t> word;
    /// What sleepers sleep on. It changes whenever they should look again.
    std::atomic<std::uint32_t> bell;
    /// Threads that wait for this event among others.
    std::atomic<std::uint32_t> groupWaiters;
};

namespace {

constexpr std::uint64_t kFlag = 1;
constexpr std::uint64_t kOneGeneration = 2;

const QLatin1String kEventSuffix(".event");

EventState* mapState(const FileDescriptor& file)
{
    void* memory =
        ::mmap(nullptr, sizeof(EventState), PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    return memory == MAP_FAILED ? nullptr : static_cast<EventState*>(memory);
}

void unmapState(EventState* state)
{
    ::munmap(state, sizeof(EventState));
}

/// Every holder keeps a shared lock, so an exclusive one shows that the state is a leftover, of
/// which only the generation stays.
void clearLeftover(EventState& state)
{
    state.word &= ~kFlag;
    state.groupWaiters = 0;
}

/// Falls back to a state that only this object sees when the runtime folder is unusable.
std::shared_ptr<EventState> openSharedState(const QString& name)
{
    const auto file = std::make_shared<FileDescriptor>(
        openWholeRuntimeFile(name, kEventSuffix, sizeof(EventState)));
    if (!*file)
        return std::make_shared<EventState>();

    EventState* state = mapState(*file);
    if (!state)
        return std::make_shared<EventState>();
    if (lockFile(*file, LOCK_EX | LOCK_NB))
        clearLeftover(*state);
    lockFile(*file, LOCK_SH);
    return {state, [file](EventState* mapped) { unmapState(mapped); }};
}

/// The state that another object holds; null when there is none.
std::shared_ptr<EventState> openHeldState(const QString& name)
{
    const QByteArray path = QFile::encodeName(runtimePath(name, kEventSuffix));
    const auto file =
        std::make_shared<FileDescriptor>(::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat status;
    if (!*file || ::fstat(file->get(), &status) != 0 || status.st_size < qint64(sizeof(EventState)))
        return nullptr;
    // A file that an older program made may lack its blocks; writing to it would then end this
    // process on a full disk.
    if (::posix_fallocate(file->get(), 0, sizeof(EventState)) != 0)
        return nullptr;

    EventState* state = mapState(*file);
    if (!state)
        return nullptr;
    if (lockFile(*file, LOCK_EX | LOCK_NB)) {
        // A holder that opened it meanwhile did not clear it, since this lock was in its way.
        clearLeftover(*state);
        unmapState(state);
        return nullptr;
    }
    lockFile(*file, LOCK_SH);
    return {state, [file](EventState* mapped) { unmapState(mapped); }};
}

/// A thread can sleep on one bell only, so all who wait for several events share this one.
std::shared_ptr<EventState> groupState()
{
    return openSharedState(QStringLiteral("event-groups"));
}

void ring(EventState& state)
{
    ++state.bell;
    ::syscall(SYS_futex, &state.bell, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void sleepUnlessRung(EventState& state, std::uint32_t bellSeen, const QDeadlineTimer& deadline)
{
    const auto left = std::lldiv(deadline.remainingTimeNSecs(), std::nano::den);
    const timespec limit{left.quot, left.rem};
    ::syscall(SYS_futex, &state.bell, FUTEX_WAIT, bellSeen, deadline.isForever() ? nullptr : &limit,
              nullptr, 0);
}

template<typename Condition>
bool sleepUntil(EventState& state, Timeout timeout, std::stop_token stop, Condition holds)
{
    const QDeadlineTimer deadline = deadlineAfter(timeout);
    const std::stop_callback wakeOnStop(stop, [&state] { ring(state); });
    for (;;) {
        const std::uint32_t bellSeen = state.bell;
        if (holds())
            return true;
        if (stop.stop_requested() || deadline.hasExpired())
            return false;
        sleepUnlessRung(state, bellSeen, deadline);
    }
}

} // namespace

Event::Event(Reset reset)
    : Event(reset, std::make_shared<EventState>())
{}

Event::Event(Reset reset, std::shared_ptr<EventState> state)
    : m_reset(reset)
    , m_state(std::move(state))
{}

void Event::set()
{
    // A waiter may destroy this object as soon as it sees the change.
    const std::shared_ptr<EventState> state = m_state;
    std::uint64_t word = state->word;
    while (!state->word.compare_exchange_weak(word, (word + kOneGeneration) | kFlag)) {
    }
    ring(*state);
    if (state->groupWaiters > 0)
        ring(*groupState());
}

void Event::reset()
{
    m_state->word &= ~kFlag;
}

bool Event::resetUnlessSetSince(std::uint32_t seen)
{
    std::uint64_t word = m_state->word;
    do {
        if (std::uint32_t(word / kOneGeneration) != seen)
            return false;
    } while (!m_state->word.compare_exchange_weak(word, word & ~kFlag));
    return true;
}

bool Event::isSet() const
{
    return (m_state->word & kFlag) != 0;
}

std::uint32_t Event::generation() const
{
    return std::uint32_t(m_state->word / kOneGeneration);
}

bool Event::wait(Timeout timeout, std::stop_token stop)
{
    const std::uint32_t atStart = generation();
    return sleepUntil(*m_state, timeout, std::move(stop), [&] { return take(atStart); });
}

bool Event::waitForNewGeneration(std::uint32_t seen, Timeout timeout, std::stop_token stop) const
{
    return sleepUntil(*m_state, timeout, std::move(stop), [&] { return generation() != seen; });
}

std::optional<std::size_t> Event::waitForAny(const std::vector<Event*>& events, Timeout timeout,
                                             std::stop_token stop)
{
    std::vector<std::uint32_t> atStart;
    for (const Event* event : events)
        atStart.push_back(event->generation());
    return waitInGroup({events.begin(), events.end()}, timeout, std::move(stop),
                       [&]() -> std::optional<std::size_t> {
                           for (std::size_t index = 0; index < events.size(); ++index) {
                               if (events[index]->take(atStart[index]))
                                   return index;
                           }
                           return std::nullopt;
                       });
}

std::optional<std::size_t> Event::waitForAnyNewGeneration(const std::vector<const Event*>& events,
                                                          const std::vector<std::uint32_t>& seen,
                                                          Timeout timeout, std::stop_token stop)
{
    return waitInGroup(events, timeout, std::move(stop), [&]() -> std::optional<std::size_t> {
        for (std::size_t index = 0; index < events.size(); ++index) {
            if (events[index]->generation() != seen.at(index))
                return index;
        }
        return std::nullopt;
    });
}

std::optional<std::size_t>
Event::waitInGroup(const std::vector<const Event*>& events, Timeout timeout, std::stop_token stop,
                   const std::function<std::optional<std::size_t>()>& find)
{
    const std::shared_ptr<EventState> group = groupState();
    // Counted before looking, so that a set() after the look rings the group's bell.
    for (const Event* event : events)
        ++event->m_state->groupWaiters;
    const auto leave = qScopeGuard([&] {
        for (const Event* event : events)
            --event->m_state->groupWaiters;
    });

    std::optional<std::size_t> found;
    sleepUntil(*group, timeout, std::move(stop), [&] {
        found = find();
        return found.has_value();
    });
    return found;
}

bool Event::take(std::uint32_t generationAtStart)
{
    if (m_reset == Reset::Automatic)
        return (m_state->word.fetch_and(~kFlag) & kFlag) != 0;
    return isSet() || generation() != generationAtStart;
}

NamedEvent::NamedEvent(const QString& name, Reset reset)
    : Event(reset, openSharedState(name))
{}

NamedEvent::NamedEvent(Reset reset, std::shared_ptr<EventState> state)
    : Event(reset, std::move(state))
{}

std::unique_ptr<NamedEvent> NamedEvent::open(const QString& name, Reset reset)
{
    std::shared_ptr<EventState> state = openHeldState(name);
    if (!state)
        return nullptr;
    return std::unique_ptr<NamedEvent>(new NamedEvent(reset, std::move(state)));
}

} // namespace platform
