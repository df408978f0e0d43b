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

// A ticket is an empty file named "<process>-<started>.<kind>.<number>": the id of the process that
// holds the handle and when that process started, since the system gives the id of a process that
// ended to later ones, and a ticket that a killed process left would pass for theirs. A process
// keeps the tickets of its closed handles as spares of the kind "spare" and gives them the kind of
// the next handles, since renaming a file costs far less than making one and deleting it, which a
// file system remembers for a while.

constexpr char kSpareKind[] = "spare";

QString ticketFolder(const QString& serial)
{
    return phoneFolder(serial) + u"/handles"_qs;
}

/// The file name of a ticket of this process in `folder`.
QByteArray ticketPath(const QByteArray& folder, const char* kind, qint64 number)
{
    const ProcessMark holder = thisProcess();
    return folder + '/' + QByteArray::number(holder.id) + '-' + QByteArray::number(holder.started)
           + '.' + kind + '.' + QByteArray::number(number);
}

/// The process that holds the ticket of that name; an id of none where the name says no process.
ProcessMark holderOf(const QString& name)
{
    const QString holder = name.section(u'.', 0, 0);
    bool read[2] = {};
    const ProcessMark mark{holder.section(u'-', 0, 0).toLongLong(&read[0]),
                           holder.section(u'-', 1, 1).toLongLong(&read[1])};
    return read[0] && read[1] ? mark : ProcessMark{};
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
        const ProcessMark holder = holderOf(name);
        const OpenHandle handle{holder.id, name.section(u'.', 1, 1)};
        if (!isAlive(holder))
            folder.remove(name);
        else if (handle.kind != QLatin1String(kSpareKind))
            handles.push_back(handle);
    }
    return handles;
}

} // namespace virtualphone
