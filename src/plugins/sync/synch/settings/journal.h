#pragma once

#include "platform/result.h"
#include "platform/storage/storage.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <vector>

namespace synch {

/// A stream of the settings file as it stands after a write: its storage, its name, its bytes.
struct JournalRecord
{
    QString storage;
    QString stream;
    QByteArray bytes;
};

/// Every byte of a stream, read from its start.
platform::Result<QByteArray, platform::StorageStatus> ReadWholeStream(platform::IStream* stream);

/// What a run has written since the settings file's last commit, kept beside the file so that a
/// run that is killed before the next commit loses none of it: each write appends the streams
/// that it changed, and the next opening of the file takes them in before anything reads it.
/// The journal holds the identity of the file that it follows, which each commit puts anew in
/// place of the old one; beside any other file, such as the file that a commit made just before
/// a kill left the journal behind, or a partnership made again or put back at the same path, it
/// is dropped. Of a journal that an earlier boot of the system wrote, only the records before its
/// last durable mark are taken: the others were not flushed, and after a power cut they may count
/// entries that the disk lost, which the next run would take for deleted. A record that a kill
/// cut short is not taken; those before it are.
class CWriteJournal
{
public:
    static QString pathOf(const QString& settingsFile);

    /// Follows the settings file at `settingsFile`, from its last commit on.
    void follow(const QString& settingsFile);
    /// Lets go of the file, which stays for the next opening to take in.
    void release();

    /// Appends the streams whose bytes differ from what the journal holds of them, and hands
    /// them to the system before it returns: 0, or the failure. A record that could not be
    /// appended whole is taken back, so that those before it stay for the next opening; after a
    /// failure nothing more is appended.
    platform::StorageStatus append(const std::vector<JournalRecord>& streams);
    /// Called once the files that the records count are on the disk: puts the records appended
    /// so far there too, then a mark that they are durable, and waits for the mark to be there,
    /// so that they are taken after the system started again. Without a record since the last
    /// mark nothing is marked. False when the records or the mark could not be put on the disk:
    /// what they hold may then be lost after a power cut, and nothing may count on them.
    [[nodiscard]] bool markDurable();
    /// Whether records were appended since the last durable mark, and a mark may still put them
    /// on the disk: none can after a failure to append.
    bool hasRecordsToMark() const { return m_unmarked && m_failure == 0; }
    /// The first failure to append, or 0: from it on the journal lacks records that the file's
    /// twins hold, so that nothing may count on it to stand in for them.
    platform::StorageStatus appendFailure() const { return m_failure; }
    /// The streams written since the settings file's last commit, the last form of each last;
    /// none when there is no journal, it follows another file, or a kill left it without a
    /// record; of a journal written in an earlier boot, those before its last durable mark. A
    /// journal that cannot be read, or that is damaged elsewhere than in a record that a kill cut
    /// short at its end, is the failure: STG_E_DOCFILECORRUPT for the damage. Of an earlier boot's
    /// journal only damage before a durable mark is, since that was on the disk; what follows
    /// the last mark, a power cut may have left in any state.
    platform::Result<std::vector<JournalRecord>, platform::StorageStatus> pending() const;
    /// The settings file holds everything: the journal goes.
    void forget();

private:
    platform::StorageStatus start();
    platform::StorageStatus failure();
    static platform::Result<std::vector<JournalRecord>, platform::StorageStatus>
    readRecords(const QByteArray& journal, qsizetype at, bool thisBoot);

    QString m_settingsFile;
    QFile m_file;
    /// The journal's length up to the end of its last whole record.
    qint64 m_whole = 0;
    /// The first failure to append, after which the journal takes nothing more.
    platform::StorageStatus m_failure = 0;
    /// Whether a record was appended since the last durable mark.
    bool m_unmarked = false;
    QHash<QString, QByteArray> m_written;
};

} // namespace synch
