#include "rostik/model/phone/caapi.h"

#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/phone/committhread.h"

namespace {

/// The caller's queuing takes the progress up to here; the commit takes the rest.
constexpr unsigned kQueuedShare = 20;
constexpr unsigned kCommitShare = 100 - kQueuedShare;

} // namespace

CCaApi::CCaApi(QObject* parent, const QString& serial)
    : QObject(parent)
    , m_serial(serial)
{}

CCaApi::~CCaApi()
{
    // The parent may be partly gone already; the last progress is not news to it.
    blockSignals(true);
    // The commit works on the operation and the list that this object owns.
    if (mp_commitThread)
        mp_commitThread->wait();
    EndOperation();
}

phone::CAOperationHandle CCaApi::BeginOperation()
{
    EndOperation();
    if (!m_connection) {
        auto connection = phone::ContentConnection::open(m_serial, phone::Target::Contacts);
        if (!connection)
            return nullptr;
        m_connection.emplace(std::move(*connection));
    }
    const auto folder = m_connection->rootFolder();
    if (!folder)
        return nullptr;
    auto operation = m_connection->begin();
    if (!operation)
        return nullptr;
    m_folderId = folder->id;
    m_operation.emplace(std::move(*operation));
    phone::CARegisterOperationNotifyIF(m_operation->handle(), phone::kRegister, this);
    return m_operation->handle();
}

void CCaApi::EndOperation()
{
    if (!m_operation)
        return;
    phone::CARegisterOperationNotifyIF(m_operation->handle(), phone::kUnregister, this);
    m_operation.reset();
    emit progressStep(100);
}

void CCaApi::Commit(QObject* model, bool deleting, bool refreshGroups)
{
    if (!m_operation)
        return;
    mp_model = qobject_cast<CContactsModel*>(model);
    m_deleting = deleting;
    if (!mp_commitList)
        mp_commitList = std::make_unique<phone::ItemIdList>();
    *mp_commitList = {};

    auto* thread = new CCommitThread;
    connect(thread, &CCommitThread::CommitOperationFinished, this,
            &CCaApi::onCommitOperationFinished);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    mp_commitThread = thread;
    thread->setup(m_operation->handle(), mp_commitList.get(), refreshGroups, m_serial);
    thread->start(QThread::InheritPriority);
}

void CCaApi::onCommitOperationFinished(quint32 result)
{
    if (!mp_commitList) {
        emit CommitFinished(0, result);
        EndOperation();
        return;
    }
    int succeeded = 0;
    quint32 status = 0;
    if (result == 0 && mp_model) {
        const phone::CAHandle handle =
            m_deleting || !m_connection ? nullptr : m_connection->handle();
        succeeded = mp_model->HandleIdLIst(mp_commitList.get(), handle, &status);
    }
    phone::CAFreeIdListStructure(mp_commitList.get());
    mp_commitList.reset();
    EndOperation();
    if (m_cancelled)
        status = std::uint32_t(phone::ESARV_CANCELLED);
    emit CommitFinished(succeeded, status);
}

phone::Code CCaApi::OnCAOperationNotify(std::uint32_t, std::uint32_t, std::uint32_t,
                                        std::uint32_t percent, std::uint32_t)
{
    emit progressStep(qint32(percent * kCommitShare / 100 + kQueuedShare));
    return m_cancelled ? phone::ESARV_CANCELLED : phone::SARV_OK;
}
