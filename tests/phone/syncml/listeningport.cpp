#include "listeningport.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpServer>

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// Enough tries that only a machine whose every free port is claimed gives none.
constexpr int kClaimAttempts = 100;
/// The state of a socket that listens, in the system's tables of TCP sockets.
constexpr QByteArrayView kListening = "0A";
constexpr qsizetype kLocalAddressField = 1;
constexpr qsizetype kStateField = 3;
constexpr qsizetype kInodeField = 9;
/// In /proc/<pid>/stat, after the program's name: its state, its parent and its group.
constexpr qsizetype kGroupFieldAfterName = 2;

QString claimsFile()
{
    return QDir::tempPath() + u"/kavrel-test-ports.lock"_qs;
}

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The sockets that listen on `port` of any address, as /proc/<pid>/fd names them.
QSet<QByteArray> listeningSockets(quint16 port)
{
    const QByteArray portSuffix =
        ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QSet<QByteArray> sockets;
    for (const QString& table : {u"/proc/net/tcp"_qs, u"/proc/net/tcp6"_qs}) {
        QByteArrayList lines = readWhole(table).split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QByteArrayList fields = line.simplified().split(' ');
            if (fields.size() > kInodeField && fields[kLocalAddressField].endsWith(portSuffix)
                && fields[kStateField] == kListening)
                sockets.insert("socket:[" + fields[kInodeField] + ']');
        }
    }
    return sockets;
}

bool isInGroup(const QString& pid, qint64 group)
{
    const QByteArray stat = readWhole(u"/proc/%1/stat"_qs.arg(pid));
    // The program's name stands in parentheses and may hold blanks and parentheses itself.
    const QByteArrayList fields = stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > kGroupFieldAfterName
           && fields[kGroupFieldAfterName].toLongLong() == group;
}

bool holdsAny(const QString& pid, const QSet<QByteArray>& sockets)
{
    const QString folder = u"/proc/%1/fd"_qs.arg(pid);
    for (const QString& descriptor : QDir(folder).entryList(QDir::Files | QDir::System)) {
        std::array<char, 64> target{};
        const QByteArray link = QFile::encodeName(folder + u'/' + descriptor);
        const ssize_t length = ::readlink(link.constData(), target.data(), target.size());
        if (length > 0 && sockets.contains(QByteArray(target.data(), length)))
            return true;
    }
    return false;
}

} // namespace

PortClaim::PortClaim()
{
    m_file =
        ::open(QFile::encodeName(claimsFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_file < 0)
        return;
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        if (const quint16 port = freePort(); port != 0 && tryToClaim(port)) {
            m_port = port;
            return;
        }
    }
}

PortClaim::~PortClaim()
{
    if (m_file >= 0)
        ::close(m_file);
}

/// A lock of the file's open description, not of the process: two claims of one process exclude
/// each other too.
bool PortClaim::tryToClaim(quint16 port)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = port;
    lock.l_len = 1;
    return ::fcntl(m_file, F_OFD_SETLK, &lock) == 0;
}

bool groupListensOn(qint64 group, quint16 port)
{
    const QSet<QByteArray> sockets = listeningSockets(port);
    if (sockets.isEmpty())
        return false;
    const QStringList pids = QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool isNumber = false;
        pid.toLongLong(&isNumber);
        if (isNumber && isInGroup(pid, group) && holdsAny(pid, sockets))
            return true;
    }
    return false;
}
