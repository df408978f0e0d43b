#pragma once

#include "platform/filedescriptor.h"

#include <QThread>

#include <chrono>

namespace harvane {

/// Follows one program folder: after a file there is made, removed, renamed or allowed to run and
/// things have settled, it says whether the folder's programs changed; when the last program goes
/// it says so at once. It ends when it is destroyed.
class QellFolderWatcher : public QThread
{
    Q_OBJECT

public:
    explicit QellFolderWatcher(const QString& folder, QObject* parent = nullptr);
    /// Stops the watch and waits for it.
    ~QellFolderWatcher() override;

    /// Counts the folder's programs, as the launcher names them "*.exe".
    int countExecutables();

    /// How long a change settles before the programs are counted again.
    static void setSettleTime(std::chrono::milliseconds time);

signals:
    void Sig_FolderChanged(QString folder);
    void Sig_UpdateFakeAddons();

protected:
    void run() override;

private:
    /// False when the watcher is to stop, or the wait failed.
    bool waitForChange(const platform::FileDescriptor& notification);
    /// False when the watcher was stopped meanwhile.
    bool settle();
    static void drain(const platform::FileDescriptor& notification);

    QString m_folder;
    int m_executableCount = 0;
    platform::FileDescriptor m_stop;
    platform::FileDescriptor m_notification;
    bool m_watching = false;
};

} // namespace harvane
