#pragma once

#include "phone/api/files.h"
#include "phone/result.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace virtualphone::imageexchange {

/// The names under which copies are written, in the folders they go to, begin with this.
inline const QString kCopyPrefix = u".fetch-"_qs;

/// How far a copy is written when its fetch ends.
enum class Keeping {
    /// To the system, which writes it to the disk when it will; the log's save puts it there.
    Written,
    /// To the disk, with its name in its folder.
    OnDisk,
};

/// A phone's file as it was when it was fetched.
struct LoggedFile
{
    QString phonePath; ///< The layer's form: "\\E:\Images\a.jpg".
    qint64 bytes = 0;
    phone::FileTime modified = 0;
};

/// The transfer log of one phone, an XML file on the PC:
///
///     <transfer-log>
///       <previous-transfer><file path="PC path"/>...</previous-transfer>
///       <fetched><file phone="phone path" size="bytes" modified="file time"/>...</fetched>
///     </transfer-log>
///
/// "previous-transfer" lists the copies that the last transfer made; "fetched" every phone file
/// that was copied, which is not listed as new again while it stays as it was.
///
/// While a transfer runs, each fetch is appended to a journal beside the log, so that a file costs
/// the same however long the log is and a process that dies mid-transfer still remembers what it
/// copied. A fetch writes two lines: before its copy is given its name,
///
///     <fetching phone="phone path" size="bytes" modified="file time" path="PC path" temp="copy"/>
///
/// and once the copy has that name, the line of the file, as in "fetched" but with its "path".
/// The copy is written under the temporary name and then linked to its own, so a fetch whose
/// second line is missing took place exactly when the two names are one file. Saving the log
/// takes the journal in and removes it, with the temporary names that a dead writer left;
/// loading replays a journal that is left.
///
/// The journal is not flushed: a line that a power cut takes only means that its phone file is
/// listed again. The log is, and it never says a file was fetched while its copy may still wait
/// in memory: its save first puts on the disk the copies added since, and forgets each copy that
/// is not there whole, such as one that a power cut took before the journal was replayed.
class TransferLog
{
public:
    /// Empty when the file does not exist; ESARV_FILE_DATA_INVALID when it or its journal cannot
    /// be read as a log, which must not pass for an empty one. A journal that is left is taken
    /// into the file. A journal's last line without its end is one cut by the death of its
    /// writer, and is left out.
    static phone::Result<TransferLog> load(const QString& file);
    static phone::Result<TransferLog> parse(QByteArrayView text);
    /// The journal that belongs to the log `file`.
    static QString journalOf(const QString& file);

    bool contains(const QString& phonePath, qint64 bytes, phone::FileTime modified) const;
    const QStringList& previousTransfer() const { return m_previous; }

    /// The next file added begins the list of another transfer.
    void beginTransfer() { m_transferBegun = false; }
    void add(const LoggedFile& file, const QString& pcPath, Keeping keeping);

    /// Adds the files of a journal's text as one more transfer: those whose copies were named.
    /// ESARV_FILE_DATA_INVALID when a whole line is neither a fetch nor a fetched file.
    phone::Code replayJournal(QByteArrayView text);
    /// Appends to the journal of the log `logFile` that the file's copy, written as `temporary`,
    /// is about to be named `pcPath`.
    phone::Code journalFetching(const LoggedFile& file, const QString& pcPath,
                                const QString& temporary, const QString& logFile);
    /// Adds the file and appends it to the journal of the log `logFile`.
    phone::Code addToJournal(const LoggedFile& file, const QString& pcPath, Keeping keeping,
                             const QString& logFile);
    /// True when files were added since the log was loaded or saved.
    bool isChanged() const { return m_changed; }

    QByteArray toXml() const;
    /// Whole or not at all; then the journal is no longer needed, and goes.
    phone::Code save(const QString& file);

private:
    /// A copy that the log holds but that may not be on the disk yet.
    struct UnsyncedCopy
    {
        QString key;
        qint64 bytes = 0;
        QString pcPath;
    };

    static QString keyOf(const QString& phonePath) { return phonePath.toCaseFolded(); }
    /// Puts the unsynced copies on the disk, a whole file system at a time, and forgets those that
    /// are missing, cut short or could not be put there: their phone files are listed again.
    void syncCopies();
    /// Its phone file is no longer held as fetched, whichever copy of it is on the disk.
    void forget(const UnsyncedCopy& copy);
    /// Removes the temporary names of the journal's fetches, then the journal.
    void dropJournal(const QString& file);

    QStringList m_previous;
    QHash<QString, LoggedFile> m_fetched;
    QStringList m_order;       ///< The keys of m_fetched, in the order they came.
    QStringList m_temporaries; ///< Those of the journal taken in; its writer may have left them.
    std::vector<UnsyncedCopy> m_unsynced; ///< In the order they were added.
    bool m_transferBegun = false;
    bool m_changed = false;
};

} // namespace virtualphone::imageexchange
