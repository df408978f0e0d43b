#include "harvane/processes/processloader.h"

#include "harvane/base/log.h"
#include "harvane/processes/processlauncher.h"
#include "harvane/processes/processloaderthread.h"
#include "platform/abandonedthread.h"
#include "platform/messagepipe.h"

namespace harvane {

namespace {

constexpr auto kAcceptStep = std::chrono::milliseconds(200);
constexpr int kJoinTime = 2000;

/// Joins a thread that ends on its stop; one that does not end in time is left to end alone.
void joinOrAbandon(QThread* thread)
{
    if (!thread->wait(kJoinTime))
        platform::abandonThread(thread);
}

/// Holds a semaphore of one unit for as long as it lives.
class Held
{
public:
    explicit Held(QSemaphore& semaphore)
        : m_semaphore(semaphore)
    {
        m_semaphore.acquire();
    }
    ~Held() { m_semaphore.release(); }

private:
    QSemaphore& m_semaphore;
};

} // namespace

ProcessLoader::ProcessLoader(const QString& pipeName)
    : m_pipeName(pipeName)
    , m_server(platform::MessagePipeServer::listen(m_pipeName.trimmed()))
{}

ProcessLoader::~ProcessLoader()
{
    m_stop = true;
    wait();
    for (auto& client : m_allClients) {
        client->finish();
        joinOrAbandon(client.get());
        if (!client->isFinished())
            client.release();
    }
    for (auto& launcher : m_allLaunchers) {
        launcher->stopWaiting();
        joinOrAbandon(launcher.get());
        if (!launcher->isFinished())
            launcher.release();
    }
}

void ProcessLoader::run()
{
    if (!m_server) {
        QellLog::write(u"CreatePipe failed"_qs);
        return;
    }
    while (!m_stop) {
        if (std::optional<platform::MessagePipe> pipe = m_server->accept(kAcceptStep))
            serveClient(std::move(*pipe));
    }
}

void ProcessLoader::serveClient(platform::MessagePipe pipe)
{
    const Held lock(m_tableLock);
    QellLog::write(u"Client connected"_qs);
    auto client = std::make_unique<ProcessLoaderThread>(std::move(pipe), m_lastNumber,
                                                        m_programs.value(m_lastNumber));
    connectClient(client.get());
    m_threads.insert(m_lastNumber, client.get());
    client->start();
    m_allClients.push_back(std::move(client));
}

void ProcessLoader::connectClient(ProcessLoaderThread* client)
{
    // Queued: the loader's slots take the table lock, which doCancel and doQuit hold while
    // they emit on a client's behalf.
    const auto queued = Qt::QueuedConnection;
    connect(client, &ProcessLoaderThread::Sig_Terminated, this,
            &ProcessLoader::serverThreadFinished, queued);
    connect(client, &ProcessLoaderThread::Sig_progress, this, &ProcessLoader::setProgress, queued);
    connect(client, &ProcessLoaderThread::Sig_progress2, this, &ProcessLoader::setProgress2,
            queued);
    connect(client, &ProcessLoaderThread::Sig_Proceded, this, &ProcessLoader::processDone, queued);
    connect(client, &ProcessLoaderThread::Sig_Status, this, &ProcessLoader::setStatus, queued);
    connect(client, &ProcessLoaderThread::Sig_Error, this, &ProcessLoader::setError, queued);
}

bool ProcessLoader::startProcess(const QString& program, const QStringList& arguments,
                                 QObject* owner)
{
    const Held start(m_startLock);
    const Held lock(m_tableLock);
    const int number = ++m_lastNumber;
    auto launcher = std::make_unique<ProcessLauncher>(program, arguments, number);
    m_launchers.insert(number, launcher.get());
    m_owners.insert(number, owner);
    m_programs.insert(number, program);
    connect(launcher.get(), &ProcessLauncher::Sig_processTerminated, this,
            &ProcessLoader::processTerminated, Qt::QueuedConnection);
    launcher->start();
    m_allLaunchers.push_back(std::move(launcher));
    return true;
}

void ProcessLoader::serverThreadFinished(int id)
{
    const Held lock(m_tableLock);
    forgetNumber(id);
}

void ProcessLoader::forgetNumber(int id)
{
    m_threads.remove(id);
    m_launchers.remove(id);
    m_owners.remove(id);
    m_programs.remove(id);
    if (m_threads.isEmpty())
        m_lastNumber = -1;
}

void ProcessLoader::doCancel()
{
    const Held lock(m_tableLock);
    for (ProcessLoaderThread* client : std::as_const(m_threads))
        client->cancelThread();
}

void ProcessLoader::doQuit()
{
    const Held lock(m_tableLock);
    for (ProcessLoaderThread* client : std::as_const(m_threads))
        client->quitThread();
}

void ProcessLoader::processTerminated(int idx, int err)
{
    {
        const Held lock(m_tableLock);
        if (ProcessLoaderThread* client = m_threads.value(idx)) {
            disconnect(client, &ProcessLoaderThread::Sig_Terminated, nullptr, nullptr);
            disconnect(client, &ProcessLoaderThread::Sig_progress, nullptr, nullptr);
            disconnect(client, &ProcessLoaderThread::Sig_progress2, nullptr, nullptr);
            disconnect(client, &ProcessLoaderThread::Sig_Proceded, nullptr, nullptr);
            disconnect(client, &ProcessLoaderThread::Sig_Status, nullptr, nullptr);
            client->finish();
        }
    }
    serverThreadFinished(idx);
    emit Sig_ProcessCrashed(err);
    emit Sig_fwCrashed(err);
}

void ProcessLoader::setProgress(int p)
{
    emit Sig_fwProgress(p);
}

void ProcessLoader::setProgress2(int p, int v)
{
    emit Sig_fwProgress2(p, v);
}

void ProcessLoader::processDone(int err)
{
    emit Sig_fwDone(err);
}

void ProcessLoader::doProcessCrashed(int err)
{
    emit Sig_fwCrashed(err);
}

void ProcessLoader::setStatus(int s)
{
    emit Sig_fwStatus(s);
}

void ProcessLoader::setError(int s, QString)
{
    emit Sig_fwError(s, u"Error"_qs);
}

} // namespace harvane
