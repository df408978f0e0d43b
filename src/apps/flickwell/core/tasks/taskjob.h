#pragma once

#include <QObject>

#include <stop_token>

namespace flickwell {

class FileItem;

/// One step of a task. Its constructor gathers all that it needs on the GUI thread, so that
/// Perform() touches nothing that the GUI thread owns.
class CTaskJob : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Done,
        Failed,
        /// There was no phone, or no folder on it, to copy to.
        NoPhone,
        /// The phone went away under a copy to it.
        PhoneLost,
    };

    /// Runs on the task's thread.
    void run() { m_outcome = isTerminated() ? Outcome::Failed : Perform(m_stop.get_token()); }
    /// Valid once that thread has been joined.
    Outcome outcome() const { return m_outcome; }
    /// Writes what a job that is done has changed into the task's record.
    virtual void applyTo(FileItem& record) const = 0;

    void Terminate() { m_stop.request_stop(); }
    bool isTerminated() const { return m_stop.stop_requested(); }

signals:
    void progressChanged(int percent);

protected:
    virtual Outcome Perform(std::stop_token stop) = 0;

private:
    std::stop_source m_stop;
    Outcome m_outcome = Outcome::Failed;
};

} // namespace flickwell
