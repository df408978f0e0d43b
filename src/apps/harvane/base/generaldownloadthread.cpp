#include "harvane/base/generaldownloadthread.h"

#include "harvane/base/util.h"
#include "platform/atomicfile.h"
#include "platform/download/download.h"

#include <QFile>
#include <QUrl>

namespace harvane {

GeneralDownloadThread::GeneralDownloadThread(const QString& url, const QString& localPath,
                                             QObject* parent)
    : QThread(parent)
    , m_url(url)
    , m_localPath(localPath)
{}

GeneralDownloadThread::~GeneralDownloadThread()
{
    m_cancelled = true;
    wait();
}

void GeneralDownloadThread::cancel()
{
    m_cancelled = true;
}

void GeneralDownloadThread::run()
{
    download();
}

void GeneralDownloadThread::download()
{
    if (m_cancelled)
        return;
    platform::download::Options options;
    options.abort = &m_cancelled;
    const auto fetched = platform::download::fetch(QUrl(m_url), options);
    if (!fetched) {
        QellUtil::log(u"GeneralDownloadThread - failed to download "_qs + m_url);
        QFile::remove(m_localPath);
        return;
    }
    if (!platform::replaceFile(m_localPath, *fetched))
        QFile::remove(m_localPath);
}

} // namespace harvane
