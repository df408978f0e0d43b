#pragma once

// The bookmark engine's entries in the sync log. Every entry is skipped when one of the texts it
// needs does not load, and when there is no progress client.

#include "syncmodel/progress/synchprogress.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class CEntry;
}

namespace pindle {

class CEngineLog
{
public:
    explicit CEngineLog(syncmodel::ISynchProgress3* progress);

    /// A failure entry: caption text 4004 and the message text, with the browser's name where the
    /// text takes one; the full path of the store that failed, when given, goes with it.
    void Failure(std::int32_t code, int messageText, const QString& browserName = {},
                 const QString& advice = {}, const QString& place = {});
    /// The bookmark file that cannot be found: the browser's name as the title, and the message
    /// of the failed synchronisation (or of the missing store) with that name.
    void FileMissing(const QString& browserName);
    /// A record that could not be added (or changed) in the store.
    void WriteFailure(bool add, const QString& browserName, const syncmodel::CEntry& record);
    /// A folder that could not be moved.
    void MoveFailure(const syncmodel::CEntry& record);

    static QString Text(int id);

private:
    syncmodel::ISynchProgress3* m_progress;
};

} // namespace pindle
