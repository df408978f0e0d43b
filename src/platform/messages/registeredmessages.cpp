#include "platform/messages/windowmessages.h"

#include "platform/messages/messageendpoint.h"
#include "platform/runtimefile.h"

#include <QHash>
#include <QStringList>

#include <mutex>

namespace platform {
namespace {

constexpr std::uint32_t kRegisteredMessages = kLastRegisteredMessage - kFirstRegisteredMessage + 1;

/// The names that the user's processes have registered, one a line, in the order of their
/// numbers. The file lives as long as the runtime folder, so the numbers do too.
class MessageNames
{
public:
    /// The names of the complete lines; a line cut short by a process that died is dropped.
    QStringList read()
    {
        QByteArray content;
        char buffer[4096];
        for (off_t offset = 0;;) {
            const ssize_t size = ::pread(m_file.file().get(), buffer, sizeof buffer, offset);
            if (size <= 0)
                break;
            content.append(buffer, size);
            offset += size;
        }
        m_end = content.lastIndexOf('\n') + 1;
        content.truncate(m_end);
        QStringList names = QString::fromUtf8(content).split(u'\n');
        names.removeLast();
        return names;
    }

    /// After read(), which finds where it goes.
    bool append(const QString& name)
    {
        const QByteArray line = name.toUtf8() + '\n';
        return ::pwrite(m_file.file().get(), line.data(), line.size(), m_end) == line.size();
    }

private:
    LockedRuntimeFile m_file{QStringLiteral("registered-messages"), QLatin1String(".names")};
    off_t m_end = 0;
};

/// A name as it is compared: letter case does not count.
QString key(const QString& name)
{
    return name.toCaseFolded();
}

std::mutex g_lock;
/// The numbers known by each runtime folder; it changes only between tests.
QHash<QString, QHash<QString, std::uint32_t>> g_numbersIn;

} // namespace

std::uint32_t registerMessage(const QString& name)
{
    // A name is one line of the file.
    if (name.isEmpty() || name.contains(u'\n'))
        return 0;
    const QString wanted = key(name);

    std::lock_guard guard(g_lock);
    QHash<QString, std::uint32_t>& numbers = g_numbersIn[endpointFolder()];
    if (const auto known = numbers.constFind(wanted); known != numbers.cend())
        return *known;

    MessageNames file;
    const QStringList names = file.read();
    for (qsizetype index = 0; index < names.size(); ++index)
        numbers.insert(names[index], kFirstRegisteredMessage + std::uint32_t(index));
    if (const auto known = numbers.constFind(wanted); known != numbers.cend())
        return *known;

    if (names.size() >= qsizetype(kRegisteredMessages) || !file.append(wanted))
        return 0;
    const std::uint32_t number = kFirstRegisteredMessage + std::uint32_t(names.size());
    numbers.insert(wanted, number);
    return number;
}

} // namespace platform
