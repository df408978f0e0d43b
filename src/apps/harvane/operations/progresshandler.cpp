/*
 * Merges the progress of running operations into one percentage. A batch begins with the first
 * operation and lasts until none is running; finished ones stay in it at 100, so the bar does not
 * jump back when one ends. m_progressSum must change together with m_progress, since the
 * percentage is computed from the sum alone.
 */
#include "harvane/operations/progresshandler.h"

#include "harvane/operations/asyncoperation.h"

namespace harvane {
namespace {

constexpr int kLabelInterval = 2000;

} // namespace

QellProgressHandler::QellProgressHandler()
    : m_labelTimer(new QTimer(this))
{
    connect(m_labelTimer, &QTimer::timeout, this, &QellProgressHandler::sendProgressLabel);
    // The label is sent again every two seconds, which is how a change made in progress() reaches
    // the display.
    m_labelTimer->start(kLabelInterval);
}

QellProgressHandler::~QellProgressHandler()
{
    m_labelTimer->stop();
}

QString QellProgressHandler::labelForKind(int kind)
{
    switch (kind) {
    case QellAsyncOperation::CopyToPhone:
        return tr("Transfer in progress");
    case QellAsyncOperation::Convert:
        return tr("Conversion in progress");
    case QellAsyncOperation::InstallApplication:
        return tr("Installation in progress");
    default:
        return {};
    }
}

void QellProgressHandler::addOperation(QellAsyncOperation* operation)
{
    if (!operation)
        return;
    connect(operation, &QellAsyncOperation::Sig_operationFinished, this,
            &QellProgressHandler::operationFinished);
    connect(operation, &QellAsyncOperation::Sig_operationCancelled, this,
            &QellProgressHandler::operationFinished);
    connect(operation, &QellAsyncOperation::Sig_progress, this, &QellProgressHandler::progress);

    const int id = operation->operationId();
    ++m_runningCount;
    // An id added again gives up its old share first, or the sum would count it twice.
    m_progressSum -= m_progress.value(id, 0);
    m_progress.insert(id, 0);
    m_finished.remove(id);
    m_kinds.insert(id, operation->kind());
    // Only the first operation of a batch sends its label at once.
    if (m_runningCount == 1) {
        m_label = labelForKind(operation->kind());
        emit Sig_Operation_Label(m_label);
    }
    emit Sig_show();
}

void QellProgressHandler::progress(int iOperationID, int iProgress)
{
    if (const auto entry = m_progress.find(iOperationID); entry != m_progress.end()) {
        m_progressSum += iProgress - *entry;
        *entry = iProgress;
    }
    // A report that comes after the batch was cleared would otherwise divide by zero.
    if (m_progress.isEmpty()) {
        emit Sig_progress(0);
        return;
    }
    // Two operations at 50 and 0 have the sum 50 and the total 200, so 25 is sent.
    const qint64 total = 100 * qint64(m_progress.size());
    emit Sig_progress(int(m_progressSum * 100 / total));
    m_label = labelForKind(m_kinds.value(iOperationID, 0));
    emit Sig_showCancel();
}

/// An operation that fails or is cancelled while it runs reports both its cancel and its end;
/// it counts once.
void QellProgressHandler::operationFinished(int iOperationID)
{
    const auto entry = m_progress.find(iOperationID);
    if (entry == m_progress.end() || m_finished.contains(iOperationID))
        return;
    m_finished.insert(iOperationID);
    --m_runningCount;
    // Adds just the missing part: an operation that ends at 40 adds 60.
    m_progressSum += 100 - *entry;
    *entry = 100;
    if (m_runningCount > 0)
        return;
    m_runningCount = 0;
    m_progress.clear();
    m_finished.clear();
    m_progressSum = 0;
    emit Sig_progress(0);
    emit Sig_hide();
}

void QellProgressHandler::sendProgressLabel()
{
    emit Sig_Operation_Label(m_label);
}

} // namespace harvane
