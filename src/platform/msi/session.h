#pragma once

#include "platform/msi/installer.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform::msi {

/// One install, repair or removal: the handler, the log and the progress as they were set when
/// it started, and whether the handler asked to cancel.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Sends a message to the handler when its filter takes the type; its answer, else 0.
    int message(std::uint32_t type, const QString& text);
    void log(const QString& line);

    void actionStart(const QString& action, const QString& description);
    /// An error with the number and detail that the layer gives, as "1: ID<n> 2: <detail> ".
    void error(std::uint32_t id, const QString& detail);
    /// Starts a phase of the bar: the script phase counts rows, the execution phase bytes.
    void progressReset(std::uint64_t total, bool inScript);
    /// Moves the bar; false when the handler asked to cancel.
    bool progress(std::uint64_t ticks);

    bool cancelled() const { return m_cancelled; }

private:
    MessageHandler m_handler;
    std::uint32_t m_filter = 0;
    std::unique_ptr<QFile> m_log;
    bool m_cancelled = false;
};

/// Holds the execute lock for as long as it lives. Waits one second for another holder.
class ExecuteLock
{
public:
    ExecuteLock();
    ~ExecuteLock();
    bool held() const { return m_held; }

private:
    struct Lock;
    std::unique_ptr<Lock> m_lock;
    bool m_held = false;
};

} // namespace platform::msi
