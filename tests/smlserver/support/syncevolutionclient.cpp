#include "smlserver/support/syncevolutionclient.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace smlservertest {

namespace {

constexpr int kSyncMilliseconds = 900'000;

/// Each store declares the formats that it prefers of its own, as a user who sets none has it:
/// vCard 3.0 and iCalendar 2.0 before vCard 2.1 and vCalendar 1.0.
struct Store
{
    const char16_t* name;
    const char16_t* databaseFormat;
    const char16_t* uri;
};

constexpr Store kStores[] = {
    {u"contacts", u"text/vcard", u"Contacts"},
    {u"calendar", u"text/calendar", u"Calendar"},
};

const QString kConfig = u"kavrel@client"_qs;

QString bridge()
{
    return QStringLiteral(SMLSERVER_SUPPORT_FOLDER "/alertedclient.py");
}

} // namespace

SyncEvolutionClient::SyncEvolutionClient(Options options)
    : m_options(std::move(options))
    , m_folder(support::scratchPath(u"syncevolution"_qs))
{
    for (const Store& store : kStores)
        QDir().mkpath(storeFolder(QString::fromUtf16(store.name)));
}

bool SyncEvolutionClient::isInstalled()
{
    return QFile::exists(u"/usr/bin/syncevolution"_qs)
           && QFile::exists(u"/usr/libexec/syncevo-dbus-server"_qs)
           && QFile::exists(u"/usr/bin/dbus-run-session"_qs);
}

QString SyncEvolutionClient::reportPath() const
{
    return m_folder + u"/report.json"_qs;
}

QString SyncEvolutionClient::storeFolder(const QString& store) const
{
    return m_folder + u"/stores/"_qs + store;
}

QJsonObject SyncEvolutionClient::sync(const QString& url)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_folder + u"/home"_qs;
    environment.insert(u"HOME"_qs, home);
    environment.insert(u"XDG_CONFIG_HOME"_qs, home + u"/.config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, home + u"/.local/share"_qs);
    environment.insert(u"XDG_CACHE_HOME"_qs, home + u"/.cache"_qs);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QFile::remove(reportPath());
    process.start(u"dbus-run-session"_qs, {u"--"_qs, u"bash"_qs, u"-c"_qs, script(url)});
    const bool ended = process.waitForFinished(kSyncMilliseconds);
    if (!ended)
        process.kill();
    process.waitForFinished();
    m_output = process.readAll();
    QJsonObject answer = QJsonDocument::fromJson(support::readFile(reportPath())).object();
    if (!ended || process.exitCode() != 0)
        answer[u"failure"] = ended ? u"the client ended with %1"_qs.arg(process.exitCode())
                                   : u"the client did not end"_qs;
    return answer;
}

QString SyncEvolutionClient::script(const QString& url) const
{
    const QString configure = u"syncevolution --daemon=no --configure --template none "_qs;
    QStringList lines{u"set -e"_qs};
    QStringList names;
    QStringList uris;
    for (const Store& store : kStores) {
        const QString name = QString::fromUtf16(store.name);
        lines << configure
                     + u"backend=file databaseFormat=%1 database=file://%2 @client %3"_qs.arg(
                         QString::fromUtf16(store.databaseFormat), storeFolder(name), name);
        names << name;
        uris << QString::fromUtf16(store.uri);
    }
    const QString peer =
        u"syncURL=%1 peerIsClient=0 deviceId=%2 sync=two-way SyncMLVersion=%3"
        " enableWBXML=%4"_qs.arg(url, QString::fromUtf16(kDeviceId), m_options.version,
                                 m_options.wbxml ? u"1"_qs : u"0"_qs);
    lines << configure + peer + u' ' + kConfig + u' ' + names.join(u' ');
    for (const Store& store : kStores)
        lines << configure
                     + u"uri=%1 %2 %3"_qs.arg(QString::fromUtf16(store.uri), kConfig,
                                              QString::fromUtf16(store.name));
    lines << u"exec /usr/bin/python3 %1 %2 %3 %4 %5"_qs.arg(bridge(), url, kConfig, reportPath(),
                                                            uris.join(u' '));
    return lines.join(u'\n');
}

} // namespace smlservertest
