#include "platform/storage/compoundfile.h"

#include "platform/atomicfile.h"
#include "platform/storage/cfbreader.h"
#include "platform/storage/compoundfilewriting.h"
#include "platform/storage/compoundstorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr std::uint32_t kAccess = 0x3;
constexpr std::uint32_t kShare = 0x70;
constexpr std::uint32_t kRootModes = kAccess | kShare | STGM_CREATE | STGM_TRANSACTED;

StorageStatus checkRootMode(std::uint32_t mode, std::uint32_t allowed)
{
    if ((mode & ~allowed) != 0 || (mode & kAccess) == kAccess || (mode & kShare) > 0x40)
        return STG_E_INVALIDFLAG;
    return 0;
}

/// The same file has one name here, however the path spells it and whatever links lead to it.
QString lockName(const QFileInfo& file)
{
    QString path = file.canonicalFilePath();
    if (path.isEmpty()) {
        const QString folder = QDir(file.absolutePath()).canonicalPath();
        path = folder.isEmpty() ? file.absoluteFilePath() : folder + '/' + file.fileName();
    }
    return QLatin1String("compoundfile:") + path;
}

Result<std::unique_ptr<RootFile>, StorageStatus> lockFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty())
        return STG_E_INVALIDNAME;
    auto file = std::make_unique<RootFile>();
    file->path = info.absoluteFilePath();
    file->lock = std::make_unique<NamedLock>(lockName(info));
    if (!file->lock->tryLock())
        return STG_E_SHAREVIOLATION;
    return file;
}

/// A root that may write takes away what a writer of the file that was killed left beside it.
void clearAbandonedWrites(const RootFile& root, std::uint32_t mode)
{
    if ((mode & kAccess) != STGM_READ)
        removeAbandonedReplacements(root.path);
}

StorageStatus readFailure(const QFile& file)
{
    if (!file.exists())
        return QFileInfo(file.fileName()).dir().exists() ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND;
    return file.error() == QFileDevice::OpenError || file.error() == QFileDevice::PermissionsError
               ? STG_E_ACCESSDENIED
               : STG_E_READFAULT;
}

} // namespace

IStorage::Opened<IStorage> CompoundFile::open(const QString& path, std::uint32_t mode)
{
    if (const StorageStatus status = checkRootMode(mode, kRootModes & ~STGM_CREATE))
        return status;
    auto root = lockFile(path);
    if (!root)
        return root.error();
    clearAbandonedWrites(**root, mode);

    QFile file((*root)->path);
    if (QFileInfo(file).isDir())
        return STG_E_ACCESSDENIED;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return readFailure(file);
    auto tree = readCompoundFile(file);
    if (!tree)
        return tree.error();
    return CompoundStorage::makeRoot(std::move(*root), std::move(*tree), mode, false);
}

IStorage::Opened<IStorage> CompoundFile::create(const QString& path, std::uint32_t mode)
{
    if (const StorageStatus status = checkRootMode(mode, kRootModes))
        return status;
    if ((mode & kAccess) == STGM_READ)
        return STG_E_INVALIDFLAG;
    auto root = lockFile(path);
    if (!root)
        return root.error();
    clearAbandonedWrites(**root, mode);

    const QFileInfo file((*root)->path);
    if (!file.dir().exists())
        return STG_E_PATHNOTFOUND;
    const bool exists = file.exists() || file.isSymLink();
    if (exists && (mode & STGM_CREATE) == 0)
        return STG_E_FILEALREADYEXISTS;
    if (exists && file.isDir())
        return STG_E_ACCESSDENIED;

    auto tree = makeNode(StorageNode::Kind::Storage);
    if (!exists) {
        if (const StorageStatus status = writeCompoundFileAtomically(file.filePath(), *tree))
            return status;
    }
    // Replacing a file keeps its content until the first commit, which then has to write.
    return CompoundStorage::makeRoot(std::move(*root), std::move(tree), mode, exists);
}

} // namespace platform
