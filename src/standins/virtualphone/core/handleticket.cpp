#include "virtualphone/core/handleticket.h"

#include "virtualphone/core/phonestore.h"

#include <QDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace virtualphone {
namespace {

// A ticket is an empty file named "<process>.<kind>.<random>".

QString ticketFolder(const QString& serial)
{
    return phoneFolder(serial) + u"/handles"_qs;
}

bool isAlive(qint64 process)
{
    return process > 0 && (::kill(pid_t(process), 0) == 0 || errno == EPERM);
}

} // namespace

HandleTicket::HandleTicket(const QString& serial, const char* kind)
{
    const QByteArray folder = QFile::encodeName(ticketFolder(serial));
    ::mkdir(folder.constData(), S_IRWXU);
    QByteArray path = folder + '/' + QByteArray::number(::getpid()) + '.' + kind + ".XXXXXX";
    if (const int file = ::mkostemp(path.data(), O_CLOEXEC); file >= 0) {
        ::close(file);
        m_path = path;
    }
}

HandleTicket::~HandleTicket()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
}

std::vector<OpenHandle> openHandles(const QString& serial)
{
    std::vector<OpenHandle> handles;
    QDir folder(ticketFolder(serial));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const OpenHandle handle{name.section(u'.', 0, 0).toLongLong(), name.section(u'.', 1, 1)};
        if (isAlive(handle.process))
            handles.push_back(handle);
        else
            folder.remove(name);
    }
    return handles;
}

} // namespace virtualphone
