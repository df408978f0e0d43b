#include "virtualphone/core/handleticket.h"

#include "virtualphone/core/liveprocess.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QHash>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace virtualphone {
namespace {

// A ticket is an empty file named "<process>.<kind>.<number>". A process keeps the tickets of its
// closed handles as spares of the kind "spare" and gives them the kind of the next handles, since
// renaming a file costs far less than making one and deleting it, which a file system remembers
// for a while.

constexpr char kSpareKind[] = "spare";

QString ticketFolder(const QString& serial)
{
    return phoneFolder(serial) + u"/handles"_qs;
}

/// The file name of a ticket in `folder`.
QByteArray ticketPath(const QByteArray& folder, const char* kind, qint64 number)
{
    return folder + '/' + QByteArray::number(::getpid()) + '.' + kind + '.'
           + QByteArray::number(number);
}

/// The numbers of the spare tickets that this process keeps, by folder.
class Spares
{
public:
    static Spares& instance()
    {
        static Spares spares;
        return spares;
    }

    std::optional<qint64> take(const QByteArray& folder)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<qint64>& numbers = m_numbers[folder];
        if (numbers.empty())
            return std::nullopt;
        const qint64 number = numbers.back();
        numbers.pop_back();
        return number;
    }

    void give(const QByteArray& folder, qint64 number)
    {
        const std::lock_guard lock(m_mutex);
        m_numbers[folder].push_back(number);
    }

private:
    std::mutex m_mutex;
    QHash<QByteArray, std::vector<qint64>> m_numbers;
};

std::atomic<qint64> lastNumber{0};

bool createTicket(const QByteArray& folder, const QByteArray& path)
{
    int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0 && errno == ENOENT && ::mkdir(folder.constData(), S_IRWXU) == 0)
        file = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

} // namespace

HandleTicket::HandleTicket(const QString& serial, const char* kind)
    : m_folder(QFile::encodeName(ticketFolder(serial)))
{
    // A spare of a phone that was removed since is gone: then a new ticket is made.
    while (const std::optional<qint64> spare = Spares::instance().take(m_folder)) {
        const QByteArray path = ticketPath(m_folder, kind, *spare);
        if (::rename(ticketPath(m_folder, kSpareKind, *spare).constData(), path.constData()) == 0) {
            m_number = *spare;
            m_path = path;
            return;
        }
    }
    const qint64 number = ++lastNumber;
    const QByteArray path = ticketPath(m_folder, kind, number);
    if (createTicket(m_folder, path)) {
        m_number = number;
        m_path = path;
    }
}

HandleTicket::~HandleTicket()
{
    if (m_path.isEmpty())
        return;
    if (::rename(m_path.constData(), ticketPath(m_folder, kSpareKind, m_number).constData()) == 0)
        Spares::instance().give(m_folder, m_number);
    else
        ::unlink(m_path.constData());
}

std::vector<OpenHandle> openHandles(const QString& serial)
{
    std::vector<OpenHandle> handles;
    QDir folder(ticketFolder(serial));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const OpenHandle handle{name.section(u'.', 0, 0).toLongLong(), name.section(u'.', 1, 1)};
        if (!isAlive(handle.process))
            folder.remove(name);
        else if (handle.kind != QLatin1String(kSpareKind))
            handles.push_back(handle);
    }
    return handles;
}

} // namespace virtualphone
