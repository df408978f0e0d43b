#pragma once

#include "sync/fenlow/run/backupfolder.h"
#include "sync/fenlow/run/sinkcalls.h"

#include "syncmodel/progress/synchprogress.h"

#include "syncapi/progress3.h"

#include "phone/api/foldersync.h"

#include "platform/component.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>

namespace fenlow {

/// The conflict policy of a run, as the layer's resolver answers.
enum ConflictPolicy : std::int32_t {
    kPolicyNeutral = phone::kFolderSyncKeepBoth,
    kPolicySourceWins = phone::kFolderSyncSourceWins,
    kPolicyTargetWins = phone::kFolderSyncTargetWins,
    kPolicyNoAction = phone::kFolderSyncNoAction,
};

/// The result that cancels the layer's run.
inline constexpr phone::Code kCancelled = phone::Code(0x80100020u);

/// What the folder-sync layer calls back during a run: progress and log entries for its
/// notifications (each changed item as a "VFILE" record), the size filter and the backup folder's
/// exclusion, a copy of every PC file into the backup folder before the layer deletes it, and the
/// winner of a conflict. May be called on any thread; the sink is reached through `sink`, which
/// serves calls from other threads. The calls for each changed item reach the sink gathered, on
/// `sinkThread` (see CSinkCalls); those of every other notification at once, with all before them.
class IFFCallbackInterface : public phone::IFolderSyncNotify,
                             public phone::IFolderSyncFileFilter,
                             public phone::IFolderSyncPreDeleteAction,
                             public phone::IFolderSyncConflictResolver
{
public:
    /// The number of 100 ms waits for the layer's last notification after the run returned.
    static constexpr std::int32_t kWaitBudget = 100;

    /// `sinkThread` lives on the thread of the sink that `sink` stands for; null when the sink
    /// is called on the layer's thread.
    IFFCallbackInterface(platform::ComponentPtr<IProgress3> sink, const QObject* sinkThread,
                         const QString& pcLocation, std::uint32_t filterKilobytes, bool pcIsSource,
                         ConflictPolicy policy);
    ~IFFCallbackInterface();

    IFFCallbackInterface(const IFFCallbackInterface&) = delete;
    IFFCallbackInterface& operator=(const IFFCallbackInterface&) = delete;

    phone::Code Notify(std::uint32_t operation, std::uint32_t value,
                       const phone::FolderSyncChange* item) override;
    std::int32_t FilterFile(const phone::FolderSyncEntry* file) override;
    std::int32_t FilterFolder(const phone::FolderSyncEntry* folder) override;
    std::int32_t BeforeFileDelete(const phone::FolderSyncEntry* file) override;
    std::int32_t BeforeFolderDelete(const phone::FolderSyncEntry* folder) override;
    std::int32_t ResolveConflict(const phone::FolderSyncEntry* source,
                                 const phone::FolderSyncEntry* target) override;

    std::int32_t waitBudget() const { return m_waitBudget.load(); }
    void spendWait() { --m_waitBudget; }

    /// The folder text of a record ("\A\B\"), as the log shows it.
    static QString GetItemFolder(const phone::FolderSyncEntry* entry);
    /// The record's folders below the synchronised folder, joined by "/"; nothing when a name on
    /// the way is empty, "." or "..", or holds a "/".
    static std::optional<QString> RelativeFolder(const phone::FolderSyncEntry* entry);
    /// A FILETIME as "yyyyMMddThhmmssZ"; empty for a time out of range unless `force`.
    static QString FileTimeToVDateTime(phone::FileTime time, bool force);
    /// The "VFILE" record of a change.
    static QString VFileRecord(const QString& name, phone::FileTime modified, std::uint64_t bytes);

private:
    /// The same record through the vObject writer, which encodes any name.
    static QString VFileRecordOfWriter(const QString& name, phone::FileTime modified,
                                       std::uint64_t bytes);

    bool AttachProgress();
    void ReleaseProgress();
    void FlushPendingChange();
    void FlushPendingMessage();
    void SetPendingChange(std::uint32_t operation, std::int32_t application, const QString& name,
                          const QString& record);
    void SetPendingMessage(const QString& title, const QString& text, const QString& text2);
    void ResetPendingChange();

    void OnItemChanged(std::uint32_t operation, const phone::FolderSyncChange* item,
                       const QString& text);
    void OnFailure(std::uint32_t operation, const QString& text);
    void ReportProgress(std::uint32_t operation, std::uint32_t value);
    /// Through m_calls.
    void SetStageText(const QString& text);
    void LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2, std::int32_t number3,
               const QString& text1, const QString& text2, const QString& text3);
    bool BackUp(const phone::FolderSyncEntry* file);
    /// The backups made so far, on the disk before the layer goes on: it asks about every file
    /// that it deletes before it announces the first deletion. Cancels the run when they may not
    /// be there, so that no file is deleted.
    phone::Code PutBackupsOnDisk();
    /// The log's warning that the file at `path`, below the synchronised folder, stays.
    void WarnKept(const QString& path);

    syncmodel::ISynchProgress3 m_progress;
    /// Calls of m_progress not yet made.
    CSinkCalls m_calls;
    /// The sink until the first method that needs it attaches it; null after that.
    platform::ComponentPtr<IProgress3> m_sink;
    bool m_released = false;
    std::atomic<std::int32_t> m_waitBudget = kWaitBudget;

    std::uint32_t m_pendingOperation = 0;
    std::int32_t m_pendingApplication = 2;
    QString m_pendingName;
    QString m_pendingRecord;

    QString m_messageTitle;
    QString m_messageText;
    QString m_messageText2;

    QString m_backupFolderName;
    QString m_pcLocation;
    std::uint32_t m_filterKilobytes;
    bool m_pcIsSource;
    ConflictPolicy m_policy;
    CBackupFolder m_backups;
};

} // namespace fenlow
