#include "virtualphone/sarvel/transfers.h"

#include "virtualphone/core/phonestore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace virtualphone {
namespace {

using namespace phone;

/// Larger files can only be copied, not read into memory.
constexpr qint64 kLargestRead = std::numeric_limits<std::int32_t>::max();

struct WriteFailures
{
    Code refused;
    Code noRoom;
};

constexpr WriteFailures kOnPhone{ESARV_FILE_NO_PERMISSION, ESARV_MEMORY_FULL};
constexpr WriteFailures kOnPc{ESARV_FILE_NO_PERMISSION_ON_PC, ESARV_NOT_ENOUGH_MEMORY};

Code store(const FileCall& call, QIODevice& source, const QString& path, const QDateTime& modified,
           const WriteFailures& failures)
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return failures.refused;
    if (const Code code = call.transfer(source, target, source.size(), failures.noRoom);
        failed(code))
        return code;
    if (!target.flush())
        return failures.noRoom;
    target.setFileTime(modified, QFileDevice::FileModificationTime);
    return target.commit() ? SARV_OK : failures.refused;
}

} // namespace

Code copyToPhone(const FileCall& call, const QString& pcFile, const PhonePath& folder,
                 bool overwrite)
{
    const QFileInfo info(pcFile);
    if (!info.isFile())
        return ESARV_FILE_NOT_FOUND;
    QFile source(pcFile);
    if (!source.open(QIODevice::ReadOnly))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    const PhoneFiles files = call.files();
    auto placement = files.placeFile(folder, info.fileName(), source.size(), overwrite);
    if (!placement)
        return placement.error();
    const Code code = store(call, source, placement->path(), info.lastModified(), kOnPhone);
    if (succeeded(code))
        placement->written();
    return code;
}

Code installApplication(const FileCall& call, const QString& pcFile, const PhonePath& folder,
                        std::uint32_t type, bool overwrite)
{
    const Code code = copyToPhone(call, pcFile, folder, overwrite);
    if (failed(code))
        return code;
    const Application application{QFileInfo(pcFile).fileName(), type, folder.toString()};
    const auto sameApplication = [&](const Application& other) {
        return other.name.compare(application.name, Qt::CaseInsensitive) == 0
               && PhonePath(other.folder) == folder;
    };
    const bool listed = updatePhone(call.link()->serial(), [&](PhoneState& state) {
        std::erase_if(state.applications, sameApplication);
        state.applications.push_back(application);
    });
    return listed ? SARV_OK : ESARV_UNKNOWN_ERROR_DEVICE;
}

Code copyToPc(const FileCall& call, const PhonePath& file, const QString& pcFolder, bool overwrite)
{
    const PhoneFiles files = call.files();
    const auto node = files.findFile(file.parent(), file.name());
    if (!node)
        return node.error();
    if (!QFileInfo(pcFolder).isDir())
        return ESARV_FOLDER_NOT_FOUND;
    const QFileInfo target(QDir(pcFolder).filePath(file.name()));
    if (target.exists() && (!overwrite || !target.isFile()))
        return ESARV_FILE_ALREADY_EXIST;
    QFile source(node->info.filePath());
    if (!source.open(QIODevice::ReadOnly))
        return ESARV_FILE_NO_PERMISSION;
    return store(call, source, target.filePath(), node->info.lastModified(), kOnPc);
}

Code writeFile(const FileCall& call, const PhonePath& folder, const QString& name,
               QByteArrayView data)
{
    const PhoneFiles files = call.files();
    auto placement = files.placeFile(folder, name, data.size(), true);
    if (!placement)
        return placement.error();
    QBuffer source;
    source.setData(QByteArray::fromRawData(data.data(), data.size()));
    source.open(QIODevice::ReadOnly);
    const Code code =
        store(call, source, placement->path(), QDateTime::currentDateTimeUtc(), kOnPhone);
    if (succeeded(code))
        placement->written();
    return code;
}

Result<QByteArray> readFile(const FileCall& call, const PhonePath& folder, const QString& name)
{
    const PhoneFiles files = call.files();
    const auto node = files.findFile(folder, name);
    if (!node)
        return node.error();
    QFile source(node->info.filePath());
    if (!source.open(QIODevice::ReadOnly))
        return ESARV_FILE_NO_PERMISSION;
    if (source.size() > kLargestRead)
        return ESARV_NOT_ENOUGH_MEMORY;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    if (const Code code = call.transfer(source, target, source.size(), ESARV_NOT_ENOUGH_MEMORY);
        failed(code))
        return code;
    return target.data();
}

} // namespace virtualphone
