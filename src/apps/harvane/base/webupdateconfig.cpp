// Where the web update's component list lies, on the maker's server and in the temporary
// folder, and the downloads that fetch it.

#include "harvane/base/util.h"

#include "harvane/base/constants.h"
#include "harvane/base/generaldownloadthread.h"
#include "harvane/base/xml.h"
#include "phone/info/confserverclient.h"
#include "platform/abandonedthread.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>

namespace harvane {

QString componentListUrl;
QString componentListPath;
bool nextSuiteOfferActive = false;

namespace {

constexpr char kBrollaSuiteKey[] = "Software\\Kavrel\\Kavrel Brolla Suite";
constexpr char kBrollaBuildNumber[] = "BrollaSuiteBuildNumber";

QString temporaryFolder()
{
    return platform::knownFolder(platform::Folder::Temporary);
}

/// The list's address on the server, or none without a configuration server.
std::optional<QString> listAddress()
{
    const phone::CConfServerClient server(QellUtil::uiManufacturer());
    if (!server.isUsable())
        return std::nullopt;
    const QString section = QLatin1String(kServerWebUpdate);
    return server.getValue(section, u"XMLWebDownload"_qs)
           + server.getValue(section, u"XMLFileName"_qs);
}

QString listFileName()
{
    const phone::CConfServerClient server(QellUtil::uiManufacturer());
    return server.getValue(QLatin1String(kServerWebUpdate), u"XMLFileName"_qs);
}

QString prefixedCopy(const QString& prefix)
{
    return temporaryFolder() + u'/' + prefix + u'_' + listFileName();
}

} // namespace

void QellUtil::componentXmlPath(QString& path, QString& url)
{
    url.clear();
    const std::optional<QString> address = listAddress();
    if (!address)
        return;
    url = *address;
    const QString plain = temporaryFolder() + u'/' + listFileName();
    if (QFile::exists(plain)) {
        path = plain;
        return;
    }
    path = prefixedCopy(path);
    downloadFile(url, path, nullptr, true);
}

void QellUtil::prepareComponentXml(QString& url, QString& path)
{
    url.clear();
    const std::optional<QString> address = listAddress();
    if (!address)
        return;
    url = *address;
    componentListUrl = url;
    path = prefixedCopy(path);
    componentListPath = path;
    if (!QFile::exists(path))
        downloadFile(url, path, nullptr, false);
}

void QellUtil::startComponentXmlDownload(const QString& url, const QString& path)
{
    if (!url.isEmpty() && !path.isEmpty())
        downloadFile(url, path, nullptr, false);
    else
        downloadFile(componentListUrl, componentListPath, nullptr, false);
}

void QellUtil::downloadFile(const QString& url, const QString& path, QObject* parent,
                            bool synchronous)
{
    auto* thread = new GeneralDownloadThread(url, path, parent);
    if (synchronous) {
        thread->download();
        delete thread;
        return;
    }
    // One with a parent goes with it. One that runs alone frees itself when done; one still
    // running when the launcher quits is cancelled, and joined before the application's network
    // backends go.
    if (!parent) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, thread,
                             &GeneralDownloadThread::cancel, Qt::DirectConnection);
        platform::abandonThread(thread);
    }
    thread->start();
}

bool QellUtil::isBrollaSuiteUpToDate()
{
    if (!nextSuiteOfferActive)
        return true;
    QString path = u"for_brolla"_qs;
    QString url;
    componentXmlPath(path, url);
    if (!QFile::exists(path))
        return true;
    const QString installed =
        readRegistryValue(QLatin1String(kBrollaSuiteKey), QLatin1String(kBrollaBuildNumber));
    QDomDocument document;
    if (!QellXml::load(&document, path))
        return true;
    const QStringList versions = QellXml::attributeValuesWhere(
        &document, u"Component"_qs, QLatin1String(kComponentNameAttribute),
        QLatin1String(kBrollaSuiteComponent), u"ComponentVersion"_qs);
    if (versions.isEmpty())
        return true;
    if (installed.isEmpty())
        return false;
    return !isNewerVersion(versions.first(), installed);
}

bool QellUtil::isInternetConnected()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* information = QNetworkInformation::instance();
    return !information
           || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace harvane
