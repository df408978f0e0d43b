#pragma once

#include "platform/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace virtualphone::syncml {

/// Positions in the phone's change log, from and to.
struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

/// What the client keeps between sessions, in a file beside the phone's items: for each store the
/// anchor of the last session that ended well and the change log's position at its start, and the
/// spans of the log that the client's own writes fill, which are no changes to send.
class SyncState
{
public:
    struct Anchor
    {
        QByteArray last;
        qint64 position = 0;
    };

    explicit SyncState(const QString& serial);

    bool isReadable() const { return m_isReady; }

    /// Nothing for a store that never ended a session.
    std::optional<Anchor> anchor(const QByteArray& store);
    std::vector<Span> echoes();

    /// What a session keeps once the server has confirmed its end; all of it or none.
    bool commit(const std::vector<std::pair<QByteArray, Anchor>>& anchors,
                const std::vector<Span>& echoes);
    /// The next session of the store is a slow one.
    bool forget(const QByteArray& store);

    /// store, last, position
    std::vector<std::pair<QByteArray, Anchor>> anchors();

private:
    platform::Database m_database;
    bool m_isReady = false;
};

} // namespace virtualphone::syncml
