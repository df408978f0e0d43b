#pragma once

#include "journal.h"

#include "platform/component.h"
#include "platform/disksync.h"
#include "platform/storage/storage.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace synch {

using StreamPtr = platform::ComponentPtr<platform::IStream>;

/// The settings stream of an external engine: the stored "Encoded…" stream and its plain twin
/// in memory.
struct SetupStreamPair
{
    StreamPtr twin;
    StreamPtr stored;
};

/// The keeper of a profile's settings compound file between `Open` and `Close`. The file is held
/// exclusively; nothing reaches it until `WriteSetup` copies the twins back and commits, or
/// `JournalSetup` keeps what changed beside it until then. Between two commits the journal is put
/// on the disk by the process's `CJournalMarker`, from its own thread, once its first record that
/// is not there has waited `kDurableInterval`.
class CControl
{
public:
    static constexpr int kExternalEngines = 8;
    /// The longest time that a journaled record waits before it is put on the disk between two
    /// commits, and so the least time between two such flushes: each waits for the disk.
    static constexpr std::chrono::milliseconds kDurableInterval{200};

    /// `markAfter` stands in for `kDurableInterval`.
    explicit CControl(std::chrono::milliseconds markAfter = kDurableInterval);
    virtual ~CControl();

    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    /// Whether an opening that finds the file held waits for a holder of this process.
    enum class HolderWait {
        /// Answers STG_E_SHAREVIOLATION at once, as a look at the settings that may be left out.
        kNone,
        /// Waits up to `kLongestHolderWait` for the other openers of this process, which hold it
        /// for a moment, as a run's opening, which must not fail for them. A holder of another
        /// process gives STG_E_SHAREVIOLATION at once.
        kForThisProcess,
    };
    static constexpr std::chrono::seconds kLongestHolderWait{30};

    /// Opens the file and every settings stream, making what is missing, after taking in what a
    /// run journaled since the file's last commit. A file that cannot be opened for another
    /// reason than its absence, whose journal cannot be read (STG_E_DOCFILECORRUPT when it is
    /// damaged), or whose settings cannot be read whole, is left as it is, with its journal, and
    /// its code returned; a journal that cannot be taken in leaves nothing held.
    std::int32_t Open(const QString& path, std::int32_t parentWindow,
                      HolderWait wait = HolderWait::kNone);
    /// 0 the first application's twin, 1 the second's, −1 the main one, −2 the property maps,
    /// −10 the first external engine's; at its start, without an added reference. Else null.
    platform::IStream* GetSetupStream(int which) const;
    /// Copies every twin into its stored stream and commits: the root's commit result, or the
    /// first failure to copy, after which nothing is committed. Once the journal could not take
    /// a record, or could not be put on the disk with the files that it counts, no commit of this
    /// opening is made: each answers the journal's failure to append, or STG_E_WRITEFAULT.
    std::int32_t WriteSetup();
    /// Keeps the settings streams as the twins hold them now, with `streams` of other storages,
    /// beside the file, so that the next opening takes them in should no commit come first. The
    /// first record that is not on the disk yet asks for a mark `kDurableInterval` later, which
    /// puts the files that the engines left for a later flush on the disk, then the journal, so
    /// that a run killed between two commits keeps its records once the system started again; a
    /// flush that fails fails the next commit, not this write.
    std::int32_t JournalSetup(std::vector<JournalRecord> streams);
    /// Releases everything without committing, once the journal, with the files that it counts,
    /// is on the disk, as after a commit that failed: the next opening takes it in also after the
    /// system started again. Answers 0.
    std::int32_t Close();

    /// What the engines of this opening's run leave for a later flush, while the synchronizer
    /// calls them: its commits and marks flush it, with the process's list.
    platform::UnflushedFiles& unflushedFiles() { return m_unflushedFiles; }

    bool IsOpen() const { return bool(m_pRoot); }
    const QString& path() const { return m_strPath; }
    std::int32_t parentWindow() const { return m_hWndParent; }
    platform::IStorage* root() const { return m_pRoot.get(); }

protected:
    /// The root storage of the file at `path()`, made when it is missing.
    virtual platform::IStorage::Opened<platform::IStorage> openFile();
    /// The plain twin in memory of the settings stream `plainName`, empty; null when no memory
    /// is left for it.
    virtual StreamPtr createTwin(const QString& plainName);

    QString m_strPath;
    std::int32_t m_hWndParent = 0;

private:
    std::int32_t openRoot(HolderWait wait);
    platform::IStorage::Opened<platform::IStorage> openHeldFile(HolderWait wait);
    void releaseHold();
    std::int32_t replayJournal();
    platform::StorageStatus writeRecord(const JournalRecord& record);
    /// A settings stream by its plain name, with its twin and its stored form; either may be
    /// null.
    struct SettingsStream
    {
        QString name;
        platform::IStream* twin;
        platform::IStream* stored;
    };
    std::vector<SettingsStream> settingsStreams() const;
    void keepSavedSettings();
    std::int32_t openSetupStorage();
    std::int32_t openPair(const QString& plainName, StreamPtr& twin, StreamPtr& stored);
    std::int32_t openStoredStream(const QString& plainName, StreamPtr& stored);
    std::int32_t migratePlainStream(const QString& plainName, platform::IStream* stored);
    platform::StorageStatus copyTwinsBack();
    platform::StorageStatus journalStandsIn();
    bool flushWrittenFiles();
    void askForMark();
    void markWhenDue();
    void markJournalDurable();

    platform::ComponentPtr<platform::IStorage> m_pRoot;
    platform::ComponentPtr<platform::IStorage> m_pSetupStorage;
    // Each settings stream has a plain twin in memory, which records read and write, and its
    // stored "Encoded…" form in the file.
    StreamPtr m_pSetup;
    std::array<StreamPtr, 2> m_pAppSetup;
    StreamPtr m_pEncodedSetup;
    std::array<StreamPtr, 2> m_pEncodedAppSetup;
    StreamPtr m_pMapping;
    StreamPtr m_pEncodedMapping;
    std::array<SetupStreamPair, kExternalEngines> m_ExternalEngine;
    std::chrono::milliseconds m_markAfter;
    /// Guards the journal and what follows, which the marker's thread shares with the caller's.
    std::mutex m_journalLock;
    CWriteJournal m_journal;
    /// A mark was asked of the marker and has not run.
    bool m_markPending = false;
    /// A flush between commits or at one failed, of the files that the engines left for it or of
    /// the journal: what it was to put on the disk may be lost, and the flush forgot it, so
    /// nothing that counts it may be committed or marked durable.
    bool m_flushFailed = false;
    platform::UnflushedFiles m_unflushedFiles;
    /// The failed flushes of the process's list of unflushed files as the file was opened.
    std::uint64_t m_processFlushFailures = 0;
    /// The marker was asked for a mark since the file was opened, and may hold or run one. Only
    /// the caller's thread reads or writes it.
    bool m_servedByMarker = false;
    /// The path under which the process's openers count this one, while it opens or holds the
    /// file; else empty.
    QString m_heldPath;
    /// Each settings stream in the clear as the file, with its journal, holds it.
    QHash<QString, QByteArray> m_savedSettings;
};

/// The name of a stored settings stream: "Encoded" before its plain name.
QString EncodedName(const QString& plainName);

/// Copies the whole of `source` into `target` through the byte transform, writing only the
/// pieces that differ, and cuts `target` to the copied size: 0, or the first failure to read,
/// write or cut, after which `target` may hold only a part.
platform::StorageStatus CopyEncoded(platform::IStream* source, platform::IStream* target);

} // namespace synch
