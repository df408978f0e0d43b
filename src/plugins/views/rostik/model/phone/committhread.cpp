#include "rostik/model/phone/committhread.h"

#include "phone/contentconnection.h"

void CCommitThread::setup(phone::CAOperationHandle operation, phone::ItemIdList* results,
                          bool refreshGroups, const QString& serial)
{
    m_operation = operation;
    mp_results = results;
    m_refreshGroups = refreshGroups;
    m_serial = serial;
}

void CCommitThread::run()
{
    const phone::Code code = phone::CACommitOperations(m_operation, mp_results);
    if (code == phone::SARV_OK && m_refreshGroups && !m_serial.isEmpty())
        touchGroups();
    emit CommitOperationFinished(std::uint32_t(code));
}

void CCommitThread::touchGroups() const
{
    const auto groups = phone::ContentConnection::open(m_serial, phone::Target::Groups);
    if (!groups)
        return;
    if (const auto folder = groups->rootFolder())
        (void)groups->list(folder->id);
}
