/*
 * Drives a control unit for the tests and records what it reports. The constructor registers the
 * object as handler for errors, warnings and progress, and callback() sorts the reports into three
 * lists under a mutex. Waiting is done by polling these lists, so run() ends once the last
 * recorded status is "stopped". The free functions at the end use ffmpeg to make clips and to
 * examine results independently of the unit.
 */
#include "client.h"

#include "support/media.h"
#include "support/process.h"
#include "support/wait.h"

#include <algorithm>

using namespace tamlin;

Client::Client(IMMCU::ProcessType type)
    : m_unit(IMMCU_Create())
{
    // The key takes a void pointer, so the cast to the interface has to come first. The base is
    // private, so only members can make it.
    void* const self = static_cast<IMMCUCallback*>(this);
    for (auto key :
         {u"process.callback.error", u"process.callback.warning", u"process.callback.progress"})
        setParameter(*m_unit, key, self);
    setParameter(*m_unit, u"process.handle",
                 static_cast<void*>(static_cast<platform::IVideoSurface*>(&surface)));
    set(u"process.type", type);
}

Client::~Client()
{
    // Runs before the members are destroyed, so a report that comes during the release still finds
    // the mutex and the lists.
    IMMCU_Free(m_unit);
}

int Client::open(const QString& source)
{
    return m_unit->open(source.toStdU16String().c_str());
}

int Client::set(const char16_t* key, int value)
{
    return setParameter(*m_unit, key, value);
}

int Client::integer(const char16_t* key) const
{
    // A missing value gives -1, so a test cannot tell it from a stored -1.
    return integerParameter(*m_unit, key).value_or(-1);
}

int Client::setDestination(const QString& path)
{
    return setParameter(*m_unit, u"destination.location", path.toStdU16String());
}

bool Client::run()
{
    {
        // Without this, the "stopped" of an earlier run would end the wait at once. The lock is
        // released before process(), because callback() takes it too. Errors and warnings are kept
        // and add up over several runs.
        const std::lock_guard lock(m_mutex);
        m_statuses.clear();
    }
    return m_unit->process() == IMMCU::ERROR_NONE && waitForEnd();
}

bool Client::waitForEnd() const
{
    return support::waitUntil([this] {
        const std::vector<int> seen = statuses();
        return !seen.empty() && seen.back() == IMMCU::STATUS_STOPPED;
    });
}

bool Client::convert(const QString& source, const QString& destination, const Settings& settings)
{
    const auto apply = [this](const auto& entry) {
        return set(entry.first.c_str(), entry.second) == 0;
    };
    // The steps stop at the first failure. Settings go in after the source is open and before the
    // destination is named.
    return open(source) == 0 && std::ranges::all_of(settings, apply)
           && setDestination(destination) == 0 && run() && errors().empty();
}

std::vector<int> Client::statuses() const
{
    const std::lock_guard lock(m_mutex);
    return m_statuses;
}

bool Client::hasCompleted() const
{
    return std::ranges::count(statuses(), IMMCU::STATUS_COMPLETE) > 0;
}

std::vector<int> Client::errors() const
{
    const std::lock_guard lock(m_mutex);
    return m_errors;
}

std::vector<int> Client::warnings() const
{
    const std::lock_guard lock(m_mutex);
    return m_warnings;
}

void Client::callback(IMMCU*, int type, const char16_t* key)
{
    const bool isProgress = type == IMMCU::CALLBACK_TYPE_PROGRESS;
    // Read before the lock is taken, so the unit is not called with the mutex held. For errors and
    // warnings the key names the value to read, while progress has a fixed one.
    const int value = integer(isProgress ? u"process.progress.status" : key);

    const std::lock_guard lock(m_mutex);
    // Progress repeats its status, so only changes are kept: 1, 2, 2, 3, 0 is stored as 1, 2, 3,
    // 0.
    if (type == IMMCU::CALLBACK_TYPE_ERROR)
        m_errors.push_back(value);
    else if (type == IMMCU::CALLBACK_TYPE_WARNING)
        m_warnings.push_back(value);
    else if (m_statuses.empty() || m_statuses.back() != value)
        m_statuses.push_back(value);
}

double pitchOf(const QString& file)
{
    // Takes half a second of mono sound, starting 0.3 s in to pass over the codec's start. One
    // cycle more or less changes the result by 2 Hz.
    const QByteArray pcm =
        support::run("ffmpeg", {"-v", "error", "-i", file, "-ss", "0.3", "-t", "0.5", "-ac", "1",
                                "-ar", "8000", "-f", "s16le", "-"})
            .output;
    const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.constData());
    int cycles = 0;
    for (qsizetype i = 1; i < pcm.size() / 2; ++i)
        cycles += samples[i - 1] < 0 && samples[i] >= 0;
    return cycles / 0.5;
}

QByteArray decodingErrors(const QString& file)
{
    // Decodes without writing a file and logs errors alone, so an empty result means that there
    // was nothing to complain of.
    return support::run("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"}).errors;
}

QString makeFlagClip(const QString& name, double seconds, bool sound)
{
    QStringList arguments = {"-f", "lavfi", "-i",
                             "color=blue:s=160x120:r=25,drawbox=h=60:c=red:t=fill"};
    if (sound)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=440";
    // Both generators run without end. The duration comes after the inputs and so limits the
    // output, picture and sound alike.
    return support::makeMedia(name, arguments << "-t" << QString::number(seconds));
}
