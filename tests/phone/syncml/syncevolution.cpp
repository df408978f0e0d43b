#include "syncevolution.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono;

constexpr QStringView kStores[][2] = {
    {u"contacts", u"text/vcard"}, {u"calendar", u"text/x-vcalendar"}, {u"notes", u"text/plain"}};

constexpr seconds kStartPatience{60};
constexpr milliseconds kListeningCheck{200};
constexpr milliseconds kStopPatience{10'000};
constexpr milliseconds kExportPatience{60'000};
/// A server that ends before it listens may have found its port taken by a program that is no
/// test's, which claims no port: it starts again on another.
constexpr int kStartAttempts = 3;

} // namespace

bool SyncEvolutionServer::isInstalled()
{
    return QFile::exists(u"/usr/bin/syncevo-http-server"_qs)
           && QFile::exists(u"/usr/bin/syncevolution"_qs)
           && QFile::exists(u"/usr/bin/dbus-run-session"_qs);
}

SyncEvolutionServer::SyncEvolutionServer(const Options& options)
{
    for (const auto& store : kStores)
        QDir().mkpath(storeFolder(store[0].toString()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_folder.filePath(u"home"_qs);
    environment.insert(u"HOME"_qs, home);
    environment.insert(u"XDG_CONFIG_HOME"_qs, home + u"/.config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, home + u"/.local/share"_qs);
    environment.insert(u"XDG_CACHE_HOME"_qs, home + u"/.cache"_qs);
    if (!options.zone.isEmpty())
        environment.insert(u"TZ"_qs, options.zone);
    m_process.setProcessEnvironment(environment);
    // Into a file, which no one need read while a session runs: a pipe that the test does not
    // drain while it waits for the phone would stop the server once it had filled.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logPath(), QIODevice::Append);
    // A group of its own, so that the server and its D-Bus daemon end with it.
    m_process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    for (int attempt = 0; attempt < kStartAttempts && !m_isReady; ++attempt)
        m_isReady = start(options);
}

SyncEvolutionServer::~SyncEvolutionServer()
{
    stop();
}

bool SyncEvolutionServer::start(const Options& options)
{
    m_port.reset();
    m_port.emplace();
    if (m_port->port() == 0) {
        m_output += "No port could be claimed for the server.\n";
        return false;
    }
    m_process.start(u"dbus-run-session"_qs, {u"--"_qs, u"bash"_qs, u"-c"_qs, script(options)});
    if (m_process.waitForStarted() && waitUntilListening())
        return true;
    stop();
    m_output += "The server did not listen on port " + QByteArray::number(m_port->port()) + ".\n";
    return false;
}

/// Ends the server with its D-Bus daemon, which share its process group.
void SyncEvolutionServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(-pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(int(kStopPatience.count())))
        ::kill(-pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished();
}

QString SyncEvolutionServer::url() const
{
    return u"http://127.0.0.1:%1/syncevolution"_qs.arg(m_port ? m_port->port() : 0);
}

QString SyncEvolutionServer::storeFolder(const QString& store) const
{
    return m_folder.filePath(u"stores/"_qs + store);
}

bool SyncEvolutionServer::exportStore(const QString& store, const QString& folder)
{
    QDir().mkpath(folder);
    QProcess exporter;
    exporter.setProcessEnvironment(m_process.processEnvironment());
    exporter.setProcessChannelMode(QProcess::MergedChannels);
    exporter.start(u"syncevolution"_qs,
                   {u"--daemon=no"_qs, u"--export"_qs, folder, u"@server"_qs, store});
    const bool hasEnded = exporter.waitForFinished(int(kExportPatience.count()));
    if (hasEnded && exporter.exitStatus() == QProcess::NormalExit && exporter.exitCode() == 0)
        return true;
    exporter.kill();
    exporter.waitForFinished();
    m_output += exporter.readAll();
    m_output += "The export of " + store.toUtf8() + " failed.\n";
    return false;
}

QByteArray SyncEvolutionServer::output()
{
    QFile log(logPath());
    return (log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray()) + m_output;
}

QString SyncEvolutionServer::logPath() const
{
    return m_folder.filePath(u"server.log"_qs);
}

QString SyncEvolutionServer::script(const Options& options) const
{
    QStringList lines{u"set -e"_qs};
    QStringList names;
    for (const auto& [name, format] : kStores) {
        lines.append(u"syncevolution --configure --template none backend=file databaseFormat=%1"
                     " database=file://%2 @server %3"_qs.arg(storeFormat(name.toString(), options),
                                                             storeFolder(name.toString()), name));
        names.append(name.toString());
    }
    QString peer = u"syncevolution --configure --template none peerIsClient=1 remoteDeviceId=%1"
                   " sync=two-way"_qs.arg(options.deviceId);
    if (options.maxObjectSize > 0)
        peer += u" maxObjSize=%1"_qs.arg(options.maxObjectSize);
    if (!options.user.isEmpty())
        peer += u" keyring=no username=%1 password=%2"_qs.arg(options.user, options.password);
    if (options.quiet)
        peer += u" loglevel=1 printChanges=0 dumpData=0 logdir=none"_qs;
    lines.append(peer + u" phone@server "_qs + names.join(u' '));
    lines.append(u"exec /usr/bin/python3 /usr/bin/syncevo-http-server %1 %2"_qs.arg(
        options.quiet ? u"--quiet"_qs : QString(), url()));
    return lines.join(u'\n');
}

QString SyncEvolutionServer::storeFormat(const QString& store, const Options& options) const
{
    if (store == u"calendar")
        return options.calendarFormat;
    for (const auto& [name, format] : kStores) {
        if (name == store)
            return format.toString();
    }
    return {};
}

/// Another test's server that answers on the port, as it may while this one starts, is not this
/// test's: the socket must be held by this server's process group.
bool SyncEvolutionServer::waitUntilListening()
{
    const auto deadline = steady_clock::now() + kStartPatience;
    while (steady_clock::now() < deadline && m_process.state() == QProcess::Running) {
        if (groupListensOn(m_process.processId(), m_port->port()))
            return true;
        std::this_thread::sleep_for(kListeningCheck);
    }
    return false;
}
