#pragma once

#include "support/recordingsurface.h"
#include "tamlin/unitparameters.h"

#include <QString>

#include <map>

/// A control unit, and a record of what it reports.
class Client : private tamlin::IMMCUCallback
{
public:
    using Settings = std::map<std::u16string, int>;

    explicit Client(tamlin::IMMCU::ProcessType type);
    virtual ~Client();

    tamlin::IMMCU* operator->() const { return m_unit; }
    tamlin::IMMCU& unit() const { return *m_unit; }

    int open(const QString& source);
    int set(const char16_t* key, int value);
    int integer(const char16_t* key) const;
    int setDestination(const QString& path);

    /// Starts the process and waits for its end.
    [[nodiscard]] bool run();
    [[nodiscard]] bool waitForEnd() const;
    /// Opens, configures and runs. True when that ended without an error.
    [[nodiscard]] bool convert(const QString& source, const QString& destination,
                               const Settings& settings = {});

    /// Without repetitions.
    std::vector<int> statuses() const;
    bool hasCompleted() const;
    std::vector<int> errors() const;
    std::vector<int> warnings() const;

    support::RecordingSurface surface;

private:
    void callback(tamlin::IMMCU* unit, int type, const char16_t* key) override;

    tamlin::IMMCU* m_unit;
    mutable std::mutex m_mutex;
    std::vector<int> m_statuses;
    std::vector<int> m_errors;
    std::vector<int> m_warnings;
};

/// The frequency of the tone in a file's sound.
double pitchOf(const QString& file);

/// What ffmpeg complains of while decoding all of a file.
QByteArray decodingErrors(const QString& file);

/// A clip that is red above blue, with a tone unless `sound` is false.
QString makeFlagClip(const QString& name, double seconds, bool sound = true);
