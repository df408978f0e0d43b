#include "harvane/grid/linkchecker.h"

#include "harvane/base/util.h"
#include "platform/registry.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace harvane {

namespace {

constexpr char kSuiteKey[] = "Software\\Kavrel\\Harvane";
constexpr char kAlternativeLink[] = "AlternativeLink";
constexpr char kNoLongerOffered[] = "no longer offered";
/// A file smaller than this is the maker's sign that the application is no longer offered.
constexpr qint64 kSmallestOffered = 1000;

std::atomic<std::chrono::milliseconds::rep> answerTimeout{30000};

platform::Registry suiteSettings()
{
    return platform::Registry::machine();
}

bool isSuccess(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

} // namespace

CLinkChecker::~CLinkChecker()
{
    m_abort = true;
    wait();
}

QString CLinkChecker::address() const
{
    const std::lock_guard lock(m_mutex);
    return m_address;
}

bool CLinkChecker::checkURL(const QString& address, const QString& tag)
{
    QellUtil::log(u"CLinkChecker::checkURL(%1, %2)"_qs.arg(address, tag));
    const std::lock_guard lock(m_mutex);
    if (m_busy)
        return false;
    m_busy = true;
    m_address = address;
    m_tag = tag;
    const QString alternative =
        suiteSettings()
            .string(QLatin1String(kSuiteKey), QLatin1String(kAlternativeLink))
            .value_or(u"noLink"_qs);
    if (alternative != u"noLink"_qs) {
        QellUtil::log(u"using alternative link: %1"_qs.arg(alternative));
        QellUtil::log(u"instead of %1"_qs.arg(m_address));
        m_address = alternative;
    } else {
        QellUtil::log(u"no alternative link set"_qs);
    }
    // The thread of the last check has ended: it cleared `busy` as its last step but one.
    wait();
    start();
    return true;
}

void CLinkChecker::run()
{
    m_networkPresent = QellUtil::isInternetConnected();
    if (!m_abort && (!m_networkPresent || m_address.isEmpty())) {
        reportFailure();
        return;
    }
    const QString verdict =
        suiteSettings().string(QLatin1String(kSuiteKey), m_tag).value_or(u"noPathInRegistry"_qs);
    if (verdict != u"noPathInRegistry"_qs) {
        QellUtil::log(u"Already decided that application is no longer supported"_qs);
        reportFailure();
        return;
    }
    if (m_abort) {
        reportFailure();
        return;
    }
    const qint64 length =
        contentLength(u"%1 Harvane Update Manager"_qs.arg(QellUtil::uiManufacturer()));
    if (length < 0 || m_abort) {
        reportFailure();
        return;
    }
    QellUtil::log(u"size on server: %1"_qs.arg(length));
    if (length < kSmallestOffered) {
        suiteSettings().setString(QLatin1String(kSuiteKey), m_tag, QLatin1String(kNoLongerOffered));
        reportFailure();
        return;
    }
    QellUtil::log(u"link ok : %1"_qs.arg(m_address));
    m_busy = false;
    emit sigFinishedCheckingLink(true);
}

qint64 CLinkChecker::contentLength(const QString& userAgent)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(m_address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(int(answerTimeout.load()));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // The answer's head is all that counts: the file itself is not fetched. The reply lives on
    // this thread, whose own event loop runs until the head or the end has come.
    connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [this] { quit(); });
    connect(reply.get(), &QNetworkReply::finished, reply.get(), [this] { quit(); });
    exec();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool answered = reply->error() == QNetworkReply::NoError && isSuccess(*reply);
    reply->abort();
    // An error page of a server or proxy says nothing about the file: no verdict from it.
    return answered && length.isValid() ? length.toLongLong() : -1;
}

void CLinkChecker::reportFailure()
{
    QellUtil::log(u"link NOT ok : %1"_qs.arg(m_address));
    emit sigFinishedCheckingLink(false);
    m_busy = false;
}

} // namespace harvane
