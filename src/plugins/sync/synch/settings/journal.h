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
/// The journal holds the size and time of the file that it follows; beside any other file, such
/// as a partnership made again at the same path, it is dropped. A record that a kill cut short is
/// not taken; those before it are.
class CWriteJournal
{
public:
    static QString pathOf(const QString& settingsFile);

    /// Follows the settings file at `settingsFile`, from its last commit on.
    void follow(const QString& settingsFile);
    /// Lets go of the file, which stays for the next opening to take in.
    void release();

    /// Appends the streams whose bytes differ from what the journal holds of them, and hands
    /// them to the system before it returns: 0, or the failure, after which the journal holds
    /// nothing that a later opening takes.
    platform::StorageStatus append(const std::vector<JournalRecord>& streams);
    /// The streams written since the settings file's last commit, the last form of each last;
    /// none when there is no journal or it follows another file.
    std::vector<JournalRecord> pending() const;
    /// The settings file holds everything: the journal goes.
    void forget();

private:
    platform::StorageStatus start();

    QString m_settingsFile;
    QFile m_file;
    QHash<QString, QByteArray> m_written;
};

} // namespace synch
