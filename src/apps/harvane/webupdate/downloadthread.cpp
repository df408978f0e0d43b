#include "harvane/webupdate/downloadthread.h"

#include "harvane/base/util.h"
#include "harvane/webupdate/updatehandler.h"
#include "platform/atomicfile.h"
#include "platform/download/download.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace harvane {

QellUpdateHandlerDownloadThread::QellUpdateHandlerDownloadThread(QellComponentInfo* item,
                                                                 QellUpdateHandler* handler)
    : QThread(handler)
    , m_item(item)
    , m_handler(handler)
{
    // The end reaches the handler queued, with the item.
    qRegisterMetaType<QellComponentInfo*>();
}

QellUpdateHandlerDownloadThread::~QellUpdateHandlerDownloadThread()
{
    m_cancelled = true;
    wait();
}

void QellUpdateHandlerDownloadThread::doCancel()
{
    m_cancelled = true;
}

bool QellUpdateHandlerDownloadThread::hasNoIcon() const
{
    return m_item->kind == QellComponentInfo::AddOnIcon
           && m_item->thirdText().trimmed().toLower() == QLatin1String(kNoIcon);
}

void QellUpdateHandlerDownloadThread::run()
{
    bool success = true;
    if (!hasNoIcon()) {
        const QString address = m_item->thirdText();
        const bool connected = QellUtil::isInternetConnected();
        if (!connected)
            emit Sig_NoConnectionTo(address);
        // A cancel before the transfer leaves the item as it was: nothing failed.
        if (!m_cancelled)
            success = transfer();
        if (connected && !success && !m_cancelled)
            emit Sig_DownloadFailed(address);
    }
    m_handler->waitForIt();
    emit downloadFinished(this, m_item, success, m_cancelled);
}

bool QellUpdateHandlerDownloadThread::transfer()
{
    platform::download::Options options;
    options.abort = &m_cancelled;
    options.progress = [this](qint64 received, qint64 total) { reportProgress(received, total); };
    const QUrl url(m_item->thirdText());
    const QString localFile = m_item->fifthText();
    QFile::remove(localFile);
    if (m_item->isPackage()) {
        // A package runs once it is here, so it is kept only when it is the one the list names.
        const QFileInfo target(localFile);
        const auto program = platform::download::fetchProgram(url, target.path(), target.fileName(),
                                                              m_item->sha256().toLatin1(), options);
        if (!program) {
            QellUtil::log(u"download - refused or failed: "_qs + url.toString());
            return false;
        }
        m_item->setFifthText(*program);
        return true;
    }
    const auto document = platform::download::fetch(url, options);
    if (!document || !platform::replaceFile(localFile, *document)) {
        QellUtil::log(u"download - failed: "_qs + url.toString());
        QFile::remove(localFile);
        return false;
    }
    return true;
}

void QellUpdateHandlerDownloadThread::reportProgress(qint64 received, qint64 total)
{
    if (!m_lengthReported && total >= 0) {
        m_lengthReported = true;
        emit increaseMaxByteCount(quint32(total));
    }
    if (received > m_reported) {
        emit increaseCurrentProgress(quint32(received - m_reported));
        m_reported = received;
    }
}

} // namespace harvane
