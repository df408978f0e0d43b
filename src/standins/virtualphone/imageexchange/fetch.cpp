#include "phone/api/conversions.h"
#include "platform/disksync.h"
#include "platform/filenames.h"
#include "virtualphone/files/phonefiles.h"
#include "virtualphone/imageexchange/imagesession.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>

#include <unistd.h>

namespace virtualphone::imageexchange {
namespace {

using namespace phone;

constexpr qint64 kChunk = 64 * 1024;
constexpr char kFunction[] = "IEFetchFile";
/// What a copy that the PC could not write answers, a full disk among them.
constexpr Code kWriteFailed = ESARV_NOT_ENOUGH_MEMORY;

/// The names that a copy may take in its folder, in this order: "a.jpg", "a (2).jpg", ...
class CopyNames
{
public:
    CopyNames(const QString& folder, const QString& name)
        : m_folder(folder)
        , m_name(name)
    {
        const qsizetype dot = name.lastIndexOf(u'.');
        m_suffix = dot > 0 ? name.mid(dot) : QString();
        m_stem = name.left(name.size() - m_suffix.size());
    }

    /// The path of the next one that nothing has; empty when all are taken.
    QString nextFree()
    {
        while (++m_number < 10'000) {
            const QString path = m_folder.absoluteFilePath(candidate());
            if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
                return path;
        }
        return {};
    }

private:
    QString candidate() const
    {
        if (m_number == 1)
            return m_name;
        return m_stem + u" ("_qs + QString::number(m_number) + u')' + m_suffix;
    }

    QDir m_folder;
    QString m_name;
    QString m_stem;
    QString m_suffix;
    int m_number = 0;
};

/// A copy while it is written, under a temporary name in the folder it goes to. The name is
/// chosen before the file is made, so that the journal can be told of it first. The temporary
/// name goes with this object; a name that the copy was linked to stays.
class PendingCopy
{
public:
    enum Outcome { Made, Taken, Failed };

    explicit PendingCopy(const QString& folder)
        : m_folder(folder)
    {}

    ~PendingCopy()
    {
        if (m_made)
            QFile::remove(m_path);
    }

    Q_DISABLE_COPY_MOVE(PendingCopy)

    /// A new temporary name, which make() takes.
    const QString& chooseName()
    {
        static constexpr char16_t kLetters[] =
            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString name = kCopyPrefix;
        for (int letter = 0; letter < 6; ++letter)
            name +=
                QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters) - 1))]);
        m_path = m_folder.absoluteFilePath(name);
        return m_path;
    }

    /// Taken when another file has the name.
    Outcome make()
    {
        const int handle = ::open(QFile::encodeName(m_path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0)
            return errno == EEXIST ? Taken : Failed;
        m_made = true;
        if (!m_file.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(handle);
            return Failed;
        }
        return Made;
    }

    const QString& path() const { return m_path; }
    QFile& file() { return m_file; }

private:
    QDir m_folder;
    QString m_path;
    QFile m_file;
    bool m_made = false;
};

/// Copies a file a chunk at a time, inside the kernel where it can, as cp does: no bytes pass
/// through this process then. Where the file systems cannot, the bytes are read and written.
class ChunkCopier
{
public:
    enum Outcome { Copied, Ended, ReadFailed, WriteFailed };

    ChunkCopier(int source, int target)
        : m_source(source)
        , m_target(target)
    {}

    /// One chunk, at most kChunk bytes; `bytes` is how many.
    Outcome next(qint64& bytes)
    {
        if (m_inKernel) {
            const ssize_t copied =
                ::copy_file_range(m_source, nullptr, m_target, nullptr, std::size_t(kChunk), 0);
            if (copied >= 0) {
                bytes = copied;
                return copied == 0 ? Ended : Copied;
            }
            // Nothing was copied, so the plain way starts where this one stopped.
            m_inKernel = false;
        }
        return readAndWrite(bytes);
    }

private:
    Outcome readAndWrite(qint64& bytes)
    {
        if (m_buffer.isEmpty())
            m_buffer.resize(kChunk);
        const ssize_t read = readSome(m_buffer.data(), m_buffer.size());
        if (read < 0)
            return ReadFailed;
        bytes = read;
        if (read == 0)
            return Ended;
        for (ssize_t written = 0; written < read;) {
            const ssize_t step =
                ::write(m_target, m_buffer.constData() + written, std::size_t(read - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                return WriteFailed;
            written += step;
        }
        return Copied;
    }

    ssize_t readSome(char* into, qsizetype size) const
    {
        while (true) {
            const ssize_t read = ::read(m_source, into, std::size_t(size));
            if (read >= 0 || errno != EINTR)
                return read;
        }
    }

    int m_source;
    int m_target;
    bool m_inKernel = true;
    QByteArray m_buffer;
};

class Fetch
{
public:
    Fetch(ImageListing& listing, const ListedFile& file)
        : m_listing(listing)
        , m_session(listing.session())
        , m_file(file)
        , m_name(file.path.name().toStdU16String())
    {}

    Code run(const QString& pcFolder, bool erase)
    {
        if (const Code code = m_session.link()->enter(kFunction); failed(code))
            return code;
        if (!QFileInfo(pcFolder).isDir() || QFileInfo(pcFolder).isSymLink())
            return ESARV_FILE_NO_PERMISSION_ON_PC;
        const PhoneFiles files(m_session.link()->state());
        const auto node = files.findFile(m_file.path.parent(), m_file.path.name());
        if (!node)
            return node.error();

        // The phone's file goes only once its copy would outlive a power cut.
        const Keeping keeping = erase ? Keeping::OnDisk : Keeping::Written;
        if (const Code code = copy(*node, pcFolder, keeping); failed(code))
            return code;
        if (erase && failed(files.removeFile(*node)))
            return ESARV_FILE_NO_PERMISSION;
        return SARV_OK;
    }

private:
    Code notify(std::uint32_t type, std::uint32_t value)
    {
        return m_session.notify(type, value, reinterpret_cast<std::uintptr_t>(m_name.c_str()));
    }

    Code cancelled()
    {
        m_session.notify(kImageOperationEnded, 0);
        return ESARV_CANCELLED;
    }

    /// Writes the copy under a temporary name, gives it its own, which never replaces a file, and
    /// logs it. The journal is told both names before the copy may take either, and the
    /// temporary name goes only once the copy is logged. A copy kept `OnDisk` that cannot be
    /// flushed there fails as a write does, and leaves no copy behind.
    Code copy(const Node& node, const QString& pcFolder, Keeping keeping)
    {
        QFile source(node.info.filePath());
        if (!source.open(QIODevice::ReadOnly))
            return ESARV_FILE_NO_PERMISSION;
        CopyNames names(pcFolder, platform::safeFileName(m_file.path.name()));
        QString path = names.nextFree();
        if (path.isEmpty())
            return ESARV_FILE_NO_PERMISSION_ON_PC;
        PendingCopy target(pcFolder);
        if (const Code code = make(target, path); failed(code))
            return code;
        if (notify(kImageFetchStarted, 0) == ESARV_CANCELLED)
            return cancelled();
        if (const Code code = copyContents(source, target.file()); code != SARV_OK)
            return code;
        target.file().setFileTime(node.info.lastModified(), QFileDevice::FileModificationTime);
        if (keeping == Keeping::OnDisk && !platform::syncFile(target.file().handle()))
            return kWriteFailed;
        // The log's save flushes it with the others; the disk may write it meanwhile.
        if (keeping == Keeping::Written)
            platform::startWritingOut(target.file().handle());
        if (const Code code = link(names, target, path); failed(code))
            return code;
        if (keeping == Keeping::OnDisk && !putNameOnDisk(path)) {
            QFile::remove(path);
            return kWriteFailed;
        }
        notify(kImageFetchDone, 100);
        return m_listing.log().addToJournal(loggedFile(), path, keeping, m_listing.logFile());
    }

    /// The copy's name in its folder, and that folder's in its parent, which the transfer may
    /// have just made.
    bool putNameOnDisk(const QString& path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        return platform::syncFolder(folder) && m_listing.putFolderOnDisk(folder);
    }

    /// Makes the copy's file under a temporary name that no file had.
    Code make(PendingCopy& target, const QString& path)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (const Code code = journal(path, target.chooseName()); failed(code))
                return code;
            switch (target.make()) {
            case PendingCopy::Made:
                return SARV_OK;
            case PendingCopy::Failed:
                return ESARV_FILE_NO_PERMISSION_ON_PC;
            case PendingCopy::Taken:
                break;
            }
        }
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    }

    Code copyContents(QFile& source, QFile& target)
    {
        const qint64 total = std::max<qint64>(source.size(), 1);
        ChunkCopier copier(source.handle(), target.handle());
        qint64 done = 0;
        while (true) {
            if (const Code code = m_session.link()->proceed(kFunction); failed(code))
                return code;
            qint64 bytes = 0;
            const ChunkCopier::Outcome outcome = copier.next(bytes);
            if (outcome == ChunkCopier::ReadFailed)
                return ESARV_FILE_NO_PERMISSION;
            if (outcome == ChunkCopier::WriteFailed)
                return kWriteFailed;
            if (outcome == ChunkCopier::Ended)
                return SARV_OK;
            done += bytes;
            if (notify(kImageFetchProgress, std::uint32_t(done * 100 / total)) == ESARV_CANCELLED)
                return cancelled();
        }
    }

    /// Gives the copy the name `path`, or the next free one when another file took it first.
    Code link(CopyNames& names, const PendingCopy& target, QString& path)
    {
        const QByteArray from = QFile::encodeName(target.path());
        while (::link(from.constData(), QFile::encodeName(path).constData()) != 0) {
            if (errno != EEXIST)
                return ESARV_FILE_NO_PERMISSION_ON_PC;
            path = names.nextFree();
            if (path.isEmpty())
                return ESARV_FILE_NO_PERMISSION_ON_PC;
            if (const Code code = journal(path, target.path()); failed(code))
                return code;
        }
        return SARV_OK;
    }

    /// Tells the journal that the copy written as `temporary` may be named `path`.
    Code journal(const QString& path, const QString& temporary)
    {
        return m_listing.log().journalFetching(loggedFile(), path, temporary, m_listing.logFile());
    }

    LoggedFile loggedFile() const
    {
        return {m_file.path.toString(), m_file.bytes, m_file.modified};
    }

    ImageListing& m_listing;
    ImageSession& m_session;
    const ListedFile& m_file;
    const std::u16string m_name;
};

} // namespace

Code fetchFile(ImageListing& listing, const ListedFile& file, const QString& pcFolder, bool erase)
{
    return Fetch(listing, file).run(pcFolder, erase);
}

} // namespace virtualphone::imageexchange
