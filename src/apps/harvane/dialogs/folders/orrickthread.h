#pragma once

#include "phone/filesession.h"

#include <QThread>

#include <optional>
#include <vector>

namespace harvane {

/// Lists a phone's folders for the folder tree. It opens the phone's file system, scans the
/// root and the folders on the way to the one to preselect, says so by `Sig_Done`, and then
/// waits on its own thread for further requests (`CBrowseEvent`), which it handles there with
/// its own connection. Each folder it finds is announced by `Sig_FolderFound`. A stop ends a
/// scan between two folders.
class QellOrrickThread : public QThread
{
    Q_OBJECT

public:
    /// `selectPath` is taken with or without its leading backslashes.
    QellOrrickThread(const QString& serial, const QString& startPath, const QString& selectPath,
                     QObject* parent);
    ~QellOrrickThread() override;

    /// Ends the scan that runs and the wait for requests; the caller then waits for the thread.
    void stop();

    QString serial;
    QString startPath;
    QString selectPath;
    /// The folder on the way to `selectPath` that could not be listed.
    QString failedPath;
    /// Whether the first scan and the walk to `selectPath` succeeded; read after `Sig_Done`.
    bool ok = false;

signals:
    void Sig_Done();
    void Sig_FolderFound(const QString& parent_path, const QString& path, const QString& label,
                         bool isReadOnly);
    /// The answer to a creation request: the full path, and whether the phone made the folder.
    void Sig_FolderCreated(const QString& path, bool created);

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    std::optional<phone::FileSession> openSession() const;
    /// The folders directly in `path`, each with its label and whether it may be written; none
    /// without a connection or when the phone cannot list the folder.
    std::optional<std::vector<phone::FileEntry>> listFolders(const QString& path) const;
    bool scanFolder(const QString& path, int level);
    bool walkToSelectPath();
    bool createFolder(const QString& parentPath, const QString& name) const;

    std::optional<phone::FileSession> session;
};

} // namespace harvane
