#pragma once

#include "platform/messagepipe.h"

#include <QMap>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace harvane {

class ProcessLauncher;
class ProcessLoaderThread;

/// Starts programs and follows them over one message pipe of its own name: each client that
/// connects is served on a thread of its own and tied to the program started last before it
/// connected. What clients report leaves the loader as the `Sig_fw` signals, on its owner's
/// thread. The server loop is this object's thread; its owner starts it after construction.
class ProcessLoader : public QThread
{
    Q_OBJECT

public:
    /// Listens under the name at once, so that a program started by this loader finds its pipe
    /// however late the server loop begins to accept.
    explicit ProcessLoader(const QString& pipeName);
    /// Stops the server loop and the client threads, and lets go of programs still running.
    ~ProcessLoader() override;

    /// Starts the program with the arguments under the next process number. Always true.
    bool startProcess(const QString& program, const QStringList& arguments, QObject* owner);

signals:
    void Sig_Cancel();
    void Sig_Quit();
    void Sig_ProcessCrashed(int err);
    void Sig_fwProgress(int p);
    void Sig_fwProgress2(int p, int v);
    void Sig_fwStatus(int s);
    void Sig_fwDone(int s);
    void Sig_fwCrashed(int s);
    void Sig_fwError(int e, QString s);

public slots:
    void serverThreadFinished(int id);
    void doCancel();
    void doQuit();
    void processTerminated(int idx, int err);
    void setProgress(int p);
    void setProgress2(int p, int v);
    void processDone(int err);
    void doProcessCrashed(int err);
    void setStatus(int s);
    void setError(int s, QString dscr);

protected:
    void run() override;

private:
    void serveClient(platform::MessagePipe pipe);
    void connectClient(ProcessLoaderThread* client);
    void forgetNumber(int id);

    QString m_pipeName;
    /// None when another server has the name.
    std::optional<platform::MessagePipeServer> m_server;
    QMap<int, ProcessLoaderThread*> m_threads;
    QMap<int, ProcessLauncher*> m_launchers;
    QMap<int, QObject*> m_owners;
    QMap<int, QString> m_programs;
    int m_lastNumber = -1;
    QSemaphore m_tableLock{1};
    QSemaphore m_startLock{1};
    std::atomic_bool m_stop = false;

    // Every client thread and launcher, current or not, until the loader goes.
    std::vector<std::unique_ptr<ProcessLoaderThread>> m_allClients;
    std::vector<std::unique_ptr<ProcessLauncher>> m_allLaunchers;
};

} // namespace harvane
