#pragma once

#include "phone/api/files.h"
#include "phone/result.h"

#include <QStringList>

#include <functional>

namespace virtualphone::foldersync {

/// What one side had of a file or folder.
struct Seen
{
    qint64 bytes = 0;
    phone::FileTime modified = 0;

    bool operator==(const Seen&) const = default;
};

/// A digest of a file's content, so that a file whose time alone moved can be told from one
/// that was changed; kUnknownContent where the run that recorded it did not read the file.
using ContentMark = std::uint64_t;
inline constexpr ContentMark kUnknownContent = 0;

/// A file or folder that both sides had, as each had it.
struct PairRecord
{
    bool isFolder = false;
    Seen pc;
    Seen phone;
    /// The content that both sides had.
    ContentMark content = kUnknownContent;

    bool operator==(const PairRecord&) const = default;
};

/// The key of a path below the synchronised folders: names compare without regard to case, as
/// on the phone, and a folder sorts just before all that it holds, since the separator sorts
/// before every character of a name.
QString keyOf(const QStringList& parts);

inline constexpr char16_t kKeySeparator = 1;

/// A record of the state as its file holds it: the key of a path and what both sides had.
using TakeRecord = std::function<void(QStringView key, const PairRecord& record)>;

class StateTextWriter;

/// What the two folders of a pair held at the end of their last run, kept by the phone in a file
/// that is read and written a record at a time.
class PairState
{
public:
    /// The file of the pair of a PC folder and a phone's folder.
    static QString fileFor(const QString& serial, const QString& pcFolder,
                           const QString& phonePath);

    /// Hands `take` each record of the file, none when the pair never ran; a record may come
    /// twice. ESARV_FILE_DATA_INVALID when the file cannot be read, which must not pass for a
    /// first run.
    static phone::Code load(const QString& file, const TakeRecord& take);
    /// Replaces the file with the records that `write` adds.
    static phone::Code save(const QString& file,
                            const std::function<void(StateTextWriter& writer)>& write);
};

} // namespace virtualphone::foldersync
