#include "harvane/grid/linkchecker.h"

#include "harvane/base/util.h"
#include "platform/registry.h"

#include <QNetworkReply>
#include <QtConcurrent>

namespace harvane {

namespace {

constexpr char kSuiteKey[] = "Software\\Kavrel\\Harvane";
constexpr char kAlternativeLink[] = "AlternativeLink";
constexpr char kNoLongerOffered[] = "no longer offered";
/// A file smaller than this is the maker's sign that the application is no longer offered.
constexpr qint64 kSmallestOffered = 1000;
constexpr int kAnswerTimeoutMs = 30000;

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

CLinkChecker::CLinkChecker()
{
    connect(&m_precheck, &QFutureWatcher<Precheck>::finished, this, &CLinkChecker::precheckDone);
}

CLinkChecker::~CLinkChecker()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool CLinkChecker::checkURL(const QString& address, const QString& tag)
{
    QellUtil::log(u"CLinkChecker::checkURL(%1, %2)"_qs.arg(address, tag));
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
    m_precheck.setFuture(QtConcurrent::run(&CLinkChecker::precheck, m_tag));
    return true;
}

CLinkChecker::Precheck CLinkChecker::precheck(const QString& tag)
{
    Precheck known;
    known.networkPresent = QellUtil::isInternetConnected();
    known.decided = suiteSettings().string(QLatin1String(kSuiteKey), tag).has_value();
    return known;
}

void CLinkChecker::precheckDone()
{
    const Precheck known = m_precheck.result();
    m_networkPresent = known.networkPresent;
    if (!m_networkPresent || m_address.isEmpty()) {
        report(false);
        return;
    }
    if (known.decided) {
        QellUtil::log(u"Already decided that application is no longer supported"_qs);
        report(false);
        return;
    }
    askServer();
}

void CLinkChecker::askServer()
{
    QNetworkRequest request{QUrl(m_address)};
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      u"%1 Harvane Update Manager"_qs.arg(QellUtil::uiManufacturer()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kAnswerTimeoutMs);
    m_reply = m_network.get(request);
    // The answer's head is all that counts: the file itself is not fetched.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &CLinkChecker::answerCame);
    connect(m_reply, &QNetworkReply::finished, this, &CLinkChecker::answerCame);
}

void CLinkChecker::answerCame()
{
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    reply->disconnect(this);
    const QVariant header = reply->header(QNetworkRequest::ContentLengthHeader);
    // An error page of a server or proxy says nothing about the file: no verdict from it.
    const bool answered = reply->error() == QNetworkReply::NoError && isSuccess(*reply);
    reply->abort();
    reply->deleteLater();
    if (!answered || !header.isValid()) {
        report(false);
        return;
    }
    const qint64 length = header.toLongLong();
    QellUtil::log(u"size on server: %1"_qs.arg(length));
    if (length < kSmallestOffered) {
        suiteSettings().setString(QLatin1String(kSuiteKey), m_tag, QLatin1String(kNoLongerOffered));
        report(false);
        return;
    }
    QellUtil::log(u"link ok : %1"_qs.arg(m_address));
    report(true);
}

void CLinkChecker::report(bool linkIsValid)
{
    if (!linkIsValid)
        QellUtil::log(u"link NOT ok : %1"_qs.arg(m_address));
    m_busy = false;
    emit sigFinishedCheckingLink(linkIsValid);
}

} // namespace harvane
