#include "phone/api/conversions.h"
#include "platform/filenames.h"
#include "virtualphone/files/phonefiles.h"
#include "virtualphone/imageexchange/imagesession.h"

#include <QDir>
#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

namespace virtualphone::imageexchange {
namespace {

using namespace phone;

constexpr qint64 kChunk = 64 * 1024;
constexpr char kFunction[] = "IEFetchFile";

/// Gives the copy its name without replacing a file that has it: the first of "a.jpg",
/// "a (2).jpg", ... that is free. Answers the path, or empty.
QString linkUnderFreeName(const QString& temporary, const QString& folder, const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - suffix.size());
    for (int number = 1; number < 10'000; ++number) {
        const QString candidate =
            number == 1 ? name : stem + u" ("_qs + QString::number(number) + u')' + suffix;
        const QString path = QDir(folder).filePath(candidate);
        if (::link(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())
            == 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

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

        QString copied;
        if (const Code code = copy(*node, pcFolder, copied); failed(code))
            return code;
        if (const Code code = remember(copied); failed(code))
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

    Code copy(const Node& node, const QString& pcFolder, QString& copied)
    {
        QFile source(node.info.filePath());
        if (!source.open(QIODevice::ReadOnly))
            return ESARV_FILE_NO_PERMISSION;
        QTemporaryFile target(QDir(pcFolder).filePath(u".fetch-XXXXXX"_qs));
        if (!target.open())
            return ESARV_FILE_NO_PERMISSION_ON_PC;
        if (notify(kImageFetchStarted, 0) == ESARV_CANCELLED)
            return cancelled();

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
                return ESARV_NOT_ENOUGH_MEMORY;
            if (outcome == ChunkCopier::Ended)
                break;
            done += bytes;
            if (notify(kImageFetchProgress, std::uint32_t(done * 100 / total)) == ESARV_CANCELLED)
                return cancelled();
        }
        target.setFileTime(node.info.lastModified(), QFileDevice::FileModificationTime);
        const QString name = platform::safeFileName(m_file.path.name());
        copied = linkUnderFreeName(target.fileName(), pcFolder, name);
        if (copied.isEmpty())
            return ESARV_FILE_NO_PERMISSION_ON_PC;
        notify(kImageFetchDone, 100);
        return SARV_OK;
    }

    Code remember(const QString& copied)
    {
        return m_listing.log().addToJournal({m_file.path.toString(), m_file.bytes, m_file.modified},
                                            copied, m_listing.logFile());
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
