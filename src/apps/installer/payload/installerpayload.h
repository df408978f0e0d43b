#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace installer {

/// The 16 bytes between the program and its archive. The program keeps them inverted, so that
/// the search of its own file finds only the marker that was appended.
QByteArray payloadMarker();

/// Results of the payload reader.
enum PayloadResult : int {
    kPayloadDone = 0,
    kPayloadNotFound = 1,
    kPayloadNoArchive = 2,
    kPayloadExists = 3,
    kPayloadWriteFailed = 4,
    kPayloadPathNotFound = 6,
    kPayloadNothingToUnpack = 7,
    kPayloadNoUnpackFolder = 8,
    kPayloadOtherFailure = 9,
};

/// One file to extract into the unpack folder.
struct UnpackEntry
{
    QString fileName;
    QString folder;
    bool overwrite = false;
    bool done = false;
    QString packageName;
};

/// The archive appended to the installer's own program file, or, without one, the files beside the
/// program and in the source folder. Folders and names use "\" as in the archive; "/" works too.
/// Every access to the archive is serialised, so any thread may read.
class CInstallerPayload
{
public:
    /// `programPath` is the installer's own file; empty means the running program.
    explicit CInstallerPayload(QString programPath = {});
    virtual ~CInstallerPayload();
    CInstallerPayload(const CInstallerPayload&) = delete;
    CInstallerPayload& operator=(const CInstallerPayload&) = delete;

    /// 0 when an archive was found after the marker, 2 when there is none.
    int Open();

    virtual int ReadFile(const QString& name, const QString& folder, QByteArray& bytes,
                         bool overwrite);
    virtual bool IsOpen() const { return m_open; }
    virtual bool IsInPlace() const { return m_inPlace; }
    virtual bool UsesFolders() const { return !m_open && !m_inPlace; }
    virtual QString GetUnpackFolder() const { return m_unpackFolder; }

    void SetTargetFolder(const QString& path);
    void SetUnpackFolder(const QString& path);
    QString GetSourceFolder() const { return m_sourceFolder; }
    void SetSourceFolder(const QString& path) { m_sourceFolder = path; }
    QString GetInstallerFolder() const { return m_installerFolder; }

    /// One entry, found by the end of its path at a separator. 0 found, 1 not in the archive.
    int ReadToMemory(const QString& name, QByteArray& data);
    int ExtractFile(const QString& name, const QString& folder, bool overwrite);
    int ExtractList(std::vector<UnpackEntry>& list);
    /// Every entry below the unpack folder; an entry that would lead outside it is refused (9).
    int UnpackAll();
    int WriteTextFile(const QString& name, const QString& folder, const QString& text);
    int AppendTextFile(const QString& name, const QString& folder, const QString& text);

    /// Creates a folder and its parents.
    static bool CreateFolder(const QString& path);

private:
    struct Archive;

    QString diskPath(const QString& base, const QString& folder, const QString& name) const;
    /// Reads the program file and finds the archive after the first marker; none without one.
    std::unique_ptr<Archive> OpenAppendedArchive() const;
    /// The first entry in archive order whose path ends with `name`, in any letter case.
    bool ExtractArchiveEntryByName(const QString& name, QByteArray& data);
    int copyFromDisk(const QString& name, const QString& folder, const QString& target,
                     bool overwrite);

    QString m_programPath;
    QString m_unpackFolder;
    QString m_targetFolder;
    QString m_sourceFolder;
    QString m_installerFolder;
    bool m_open = false;
    bool m_inPlace = false;
    mutable QMutex m_lock;
    std::unique_ptr<Archive> m_archive;
};

} // namespace installer
