#pragma once

#include "phone/api/files.h"
#include "phone/apiscope.h"
#include "phone/phonepath.h"
#include "phone/scoped.h"

#include <QDateTime>

#include <vector>

namespace phone {

/// A file, a folder or a memory on the phone.
struct FileEntry
{
    QString name;
    bool isFolder = false;
    bool isWritable = false;
    QDateTime modified; ///< Local time.
    qint64 size = 0;
    QString label;      ///< Of a memory.
    QString memoryType; ///< Of a folder.
};

struct MemoryValues
{
    std::int64_t free = 0;
    std::int64_t total = 0;
    std::int64_t used = 0;
};

enum class Overwrite { No, Yes };

/// Whether the phone measures its memories for the figures asked, or gives those it measured at
/// the last refreshMemoryValues().
enum class Measure { Anew, AsRefreshed };

/// The open file system of one phone, with the family initialised for as long as it lives.
/// Every call blocks until the phone has answered.
class KAVREL_EXPORT FileSession
{
public:
    static Result<FileSession> open(const QString& serial);

    FSHandle handle() const { return m_handle.get(); }

    /// Such as "DEV" and "MMC", in the order of the root's folders.
    Result<QStringList> memoryTypes() const;
    /// Has the phone measure all its memories, once for the figures of several.
    Code refreshMemoryValues() const;
    Result<MemoryValues> memoryValues(const QString& memoryType,
                                      Measure measure = Measure::Anew) const;

    /// The folders, then the files.
    Result<std::vector<FileEntry>> list(const PhonePath& folder) const;
    /// No more than the first `most` folders, without asking for the files.
    Result<std::vector<FileEntry>> folders(const PhonePath& folder, std::size_t most) const;
    Result<FileEntry> folderInfo(const PhonePath& folder) const;
    Result<FileEntry> fileInfo(const PhonePath& file) const;
    /// An encoded image; empty for a file that has none.
    Result<QByteArray> preview(const PhonePath& file) const;

    Code createFolder(const PhonePath& folder) const;
    /// With all that it holds.
    Code deleteFolder(const PhonePath& folder) const;
    Code renameFolder(const PhonePath& folder, const QString& newName) const;
    Code deleteFile(const PhonePath& file) const;
    Code renameFile(const PhonePath& file, const QString& newName) const;

    Result<QByteArray> readFile(const PhonePath& file) const;
    Code writeFile(const PhonePath& file, QByteArrayView data) const;
    Code copyToPhone(const QString& pcFile, const PhonePath& folder, Overwrite overwrite) const;
    Code copyToPc(const PhonePath& file, const QString& pcFolder, Overwrite overwrite) const;
    /// Ends the copy that another thread is making.
    Code cancel() const;

    Result<Registration> listen(IFSAPINotify* listener) const;

private:
    FileSession(ApiScope api, FSHandle handle);

    ApiScope m_api;
    UniqueHandle<FSHandle, SARVCloseFS> m_handle;
};

} // namespace phone
