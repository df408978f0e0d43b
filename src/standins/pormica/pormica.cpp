#include "pormica/pormica.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/namedlock.h"
#include "platform/registry.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstdio>
#include <mutex>

namespace {

constexpr char kStatisticsKey[] = "Software\\Kavrel\\Statistics";
constexpr char kFileValue[] = "File";
constexpr char kErrorCounterValue[] = "ErrorCounter";
constexpr char kAddressValue[] = "Address";
constexpr int kSendTimeout = 30000;
constexpr int kSuccess = 0;
constexpr int kFailure = 1;

QString settingOf(const char* name)
{
    const QString key = QLatin1String(kStatisticsKey);
    return platform::Registry::user()
        .string(key, QLatin1String(name))
        .value_or(
            platform::Registry::machine().string(key, QLatin1String(name)).value_or(QString()));
}

/// The file that keeps the events: the one the settings name, else one of the user's own.
QString eventsFile()
{
    const QString named = settingOf(kFileValue);
    return named.isEmpty()
               ? platform::knownFolder(platform::Folder::AppData) + u"/Pormica/events.json"_qs
               : named;
}

/// Held while the events file is read and replaced. Each holder takes an object of its own: the
/// lock keeps out the other objects, of this process's threads as of the user's other processes,
/// but not a second thread that takes the same object.
platform::NamedLock fileLock()
{
    return platform::NamedLock(u"pormica-events"_qs);
}

QJsonArray readEvents()
{
    QFile file(eventsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

bool writeEvents(const QJsonArray& events)
{
    return platform::replaceFile(eventsFile(), QJsonDocument(events).toJson(), nullptr,
                                 platform::NewFileAccess::OwnerOnly);
}

QJsonObject eventObject(const QString& event, const QString& group,
                        const QList<pormica_value>& values)
{
    QJsonArray array;
    for (const pormica_value& value : values) {
        array.append(QJsonObject{{u"name"_qs, value.name},
                                 {u"value"_qs, value.value},
                                 {u"type"_qs, value.type},
                                 {u"group"_qs, value.group}});
    }
    return {{u"event"_qs, event}, {u"group"_qs, group}, {u"values"_qs, array}};
}

/// Posts the events and waits for the answer; true for a whole 2xx answer.
bool post(const QJsonArray& events)
{
    const QUrl address(settingOf(kAddressValue));
    if (!address.isValid() || (address.scheme() != u"https"_qs && address.scheme() != u"http"_qs))
        return false;
    QNetworkAccessManager network;
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
    request.setTransferTimeout(kSendTimeout);
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, QJsonDocument(QJsonObject{{u"events"_qs, events}}).toJson()));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

void countFailure()
{
    const platform::Registry user = platform::Registry::user();
    const std::uint32_t failures =
        user.number(QLatin1String(kStatisticsKey), QLatin1String(kErrorCounterValue)).value_or(0);
    user.setNumber(QLatin1String(kStatisticsKey), QLatin1String(kErrorCounterValue), failures + 1);
}

} // namespace

void StatisticsStoreValues(const QString& event, const QString& group,
                           const QList<pormica_value>& values, bool dump)
{
    const QJsonObject stored = eventObject(event, group, values);
    if (dump)
        std::fprintf(stderr, "%s\n",
                     QJsonDocument(stored).toJson(QJsonDocument::Compact).constData());
    platform::NamedLock lock = fileLock();
    const std::lock_guard held(lock);
    QJsonArray events = readEvents();
    events.append(stored);
    writeEvents(events);
}

int StatisticsSend()
{
    platform::NamedLock lock = fileLock();
    const std::lock_guard held(lock);
    const QJsonArray events = readEvents();
    if (!post(events)) {
        countFailure();
        return kFailure;
    }
    writeEvents({});
    platform::Registry::user().setNumber(QLatin1String(kStatisticsKey),
                                         QLatin1String(kErrorCounterValue), 0);
    return kSuccess;
}
