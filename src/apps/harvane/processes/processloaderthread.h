#pragma once

#include "platform/messagepipe.h"

#include <QThread>

#include <atomic>

namespace harvane {

/// Serves one client of the process loader's pipe: reads its records, turns them into signals
/// and answers each, with a cancel or quit request once one was made.
class ProcessLoaderThread : public QThread
{
    Q_OBJECT

public:
    ProcessLoaderThread(platform::MessagePipe pipe, int number, const QString& programName);

    int number() const { return m_number; }
    const QString& programName() const { return m_programName; }

    void setCancelled() { m_cancelled = true; }
    void setQuit() { m_quit = true; }
    /// Ends the record loop at its next turn, as at the loader's end.
    void finish() { m_finish = true; }

signals:
    void Sig_Terminated(int id);
    void Sig_progress(int p);
    void Sig_progress2(int p, int v);
    void Sig_Proceded(int err);
    void Sig_Status(int st);
    void Sig_Error(int err, QString txt);

public slots:
    void cancelThread();
    void quitThread();
    void doProcessExcited(int idx, int err);

protected:
    void run() override;

private:
    /// False when the exchange is over.
    bool serveRecord(const QByteArray& record);
    void dispatch(const QByteArray& record);

    /// Closed once the record loop ends.
    std::optional<platform::MessagePipe> m_pipe;
    int m_number;
    QString m_programName;
    std::atomic_bool m_cancelled = false;
    std::atomic_bool m_quit = false;
    std::atomic_bool m_delivered = false;
    std::atomic_bool m_finish = false;
};

} // namespace harvane
