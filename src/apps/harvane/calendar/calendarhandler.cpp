#include "harvane/calendar/calendarhandler.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "harvane/mainwindow/mainwindow.h"
#include "phone/contentconnection.h"

#include <algorithm>

namespace harvane {
namespace {

/// The folder that a delete lists when the calendar's own cannot be read.
constexpr std::uint32_t kAnyFolder = 0xFFFFFFFF;

bool isChangeReason(std::uint32_t reason)
{
    return reason >= phone::CA_REASON_ITEM_ADDED && reason <= phone::CA_REASON_ITEM_REPLACED;
}

} // namespace

QellCalendarHandler::QellCalendarHandler()
{
    qRegisterMetaType<QList<QellDayAction*>>("QList<QellDayAction*>");
}

QellCalendarHandler::~QellCalendarHandler()
{
    // Workers of earlier queries may still run unheard; none may outlive its thread object.
    for (QellCalendarHandlerThread* worker : findChildren<QellCalendarHandlerThread*>()) {
        worker->setCanceled(true);
        worker->wait();
        delete worker;
    }
    deleteResults();
}

void QellCalendarHandler::disconnectWorker(QellCalendarHandlerThread* worker)
{
    disconnect(worker, &QellCalendarHandlerThread::Sig_queryFinished, this,
               &QellCalendarHandler::doQueryFinished);
    disconnect(this, &QellCalendarHandler::Sig_setCancelThread, worker,
               &QellCalendarHandlerThread::setCanceled);
    disconnect(worker, &QellCalendarHandlerThread::Sig_fieldFound, this,
               &QellCalendarHandler::addFieldTomap);
}

void QellCalendarHandler::deleteResults()
{
    qDeleteAll(m_results);
    // Assigned rather than cleared: clearing a list that the pane still shares would allocate an
    // empty block of its size.
    m_results = {};
}

void QellCalendarHandler::startQuery()
{
    if (m_worker) {
        disconnectWorker(m_worker);
        disconnect(m_worker, &QellCalendarHandlerThread::Sig_setStatusText, nullptr, nullptr);
    }
    deleteResults();
    m_fieldLengths.clear();
    m_running = true;

    m_worker = new QellCalendarHandlerThread(this, serial, firstQuery);
    connect(m_worker, &QellCalendarHandlerThread::Sig_queryFinished, this,
            &QellCalendarHandler::doQueryFinished);
    connect(this, &QellCalendarHandler::Sig_setCancelThread, m_worker,
            &QellCalendarHandlerThread::setCanceled);
    connect(m_worker, &QellCalendarHandlerThread::Sig_fieldFound, this,
            &QellCalendarHandler::addFieldTomap);
    if (QellMainWindow* window = QellUtil::mainWindow()) {
        connect(m_worker, &QellCalendarHandlerThread::Sig_setStatusText, window,
                &QellMainWindow::setStatusPermanentText);
    }
    m_worker->start(QThread::InheritPriority);
}

void QellCalendarHandler::cancelQuery()
{
    emit Sig_setCancelThread(true);
}

void QellCalendarHandler::doQueryFinished(QList<QellDayAction*> rez_list)
{
    auto* worker = qobject_cast<QellCalendarHandlerThread*>(sender());
    if (worker)
        worker->resultsTaken();
    // A result that was already on its way when a later query cut its worker loose is stale.
    if (worker && worker != m_worker) {
        qDeleteAll(rez_list);
        return;
    }
    if (m_worker)
        disconnectWorker(m_worker);
    m_running = false;
    m_worker = nullptr;
    deleteResults();
    if (!rez_list.isEmpty())
        firstQuery = false;
    // The received entries were made on the worker's thread: keep copies made here.
    m_results.reserve(rez_list.size());
    for (QellDayAction* received : rez_list) {
        m_results.append(new QellDayAction(received));
        delete received;
    }
    QellUtil::setFieldLengths(serial, m_fieldLengths);
    emit Sig_queryResults(m_results);
}

void QellCalendarHandler::addFieldTomap(DWORD field, int max_lenght)
{
    m_fieldLengths.insert(field, max_lenght);
}

bool QellCalendarHandler::deleteItem(DWORD itemId)
{
    const auto connection = phone::ContentConnection::open(serial, phone::Target::Calendar);
    if (!connection)
        return false;
    const auto folder = connection->rootFolder();
    const auto operation = connection->begin();
    if (!operation)
        return false;
    const auto ids = connection->list(folder ? folder->id : kAnyFolder);
    if (!ids)
        return false;
    const auto listed = ids->ids();
    const auto found = std::ranges::find(listed, itemId, &phone::CA_ITEM_ID::temporaryId);
    if (found == listed.end() || phone::failed(operation->remove(*found)))
        return false;
    return phone::succeeded(operation->commit().firstFailure());
}

phone::Code QellCalendarHandler::OnCANotify(std::uint32_t reason, std::uint32_t,
                                            const phone::CA_ITEM_ID*)
{
    if (isChangeReason(reason))
        emit Sig_phoneCalendarChanged();
    return phone::SARV_OK;
}

} // namespace harvane
