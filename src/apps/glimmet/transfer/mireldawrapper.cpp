#include "glimmet/transfer/mireldawrapper.h"

#include "glimmet/files/phonefolders.h"
#include "glimmet/transfer/transferworker.h"
#include "platform/abandonedthread.h"
#include "platform/registry.h"

#include <QThread>

namespace glimmet {

namespace {

constexpr int kStopWaitMilliseconds = 30'000;

} // namespace

CMireldaWrapper::CMireldaWrapper(const QString& manufacturer, QObject* parent)
    : QObject(parent)
    , m_manufacturer(manufacturer)
    , m_initialized(phone::succeeded(phone::IEAPI_Initialize(phone::kImageExchangeApiVersion)))
{}

CMireldaWrapper::~CMireldaWrapper()
{
    StopWorker();
    if (m_initialized)
        phone::IEAPI_Terminate();
}

QString CMireldaWrapper::briefcaseFolder(const QString& serial) const
{
    if (!isSafeFolderName(serial) || !isSafeFolderName(m_manufacturer))
        return {};
    const QString key = u"Software\\%1\\Quenlo\\Devices\\%2"_qs.arg(m_manufacturer, serial);
    const QString folder =
        platform::Registry::user().string(key, u"Briefcase"_qs).value_or(QString());
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

void CMireldaWrapper::StartWorker(const QString& serial)
{
    if (m_thread || !isSafeFolderName(serial))
        return;
    m_worker = std::make_shared<CTransferWorker>(this, serial, briefcaseFolder(serial));
    m_thread = QThread::create([worker = m_worker] { worker->ImageTransferThread(); });
    m_thread->start();
}

void CMireldaWrapper::StopWorker()
{
    if (!m_thread)
        return;
    m_worker->requestStop();
    m_worker->detach();
    if (m_thread->wait(kStopWaitMilliseconds))
        delete m_thread;
    else
        platform::abandonThread(m_thread);
    m_thread = nullptr;
    m_worker.reset();
    m_stopRequested = false;
}

void CMireldaWrapper::RequestStop()
{
    if (!m_worker)
        return;
    m_worker->requestStop();
    m_worker->detach();
    m_stopRequested = true;
}

bool CMireldaWrapper::RequestCount(const QString& transferLogPath)
{
    if (!m_worker || m_stopRequested)
        return false;
    m_worker->requestCount(transferLogPath);
    return true;
}

bool CMireldaWrapper::RequestTransfer(const QString& targetFolder, int targetStructure, bool erase,
                                      bool images, bool videos)
{
    if (!m_worker || m_stopRequested)
        return false;
    m_worker->requestTransfer({targetFolder, targetStructure, erase, images, videos});
    return true;
}

void CMireldaWrapper::RequestCancel()
{
    if (m_worker)
        m_worker->requestCancel();
}

} // namespace glimmet
