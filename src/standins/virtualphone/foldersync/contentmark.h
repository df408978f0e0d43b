#pragma once

#include "virtualphone/foldersync/pairstate.h"

#include <QCryptographicHash>

#include <optional>

namespace virtualphone::foldersync {

/// Makes the mark of a content that is handed over a piece at a time, as a copy reads it.
class ContentMarker
{
public:
    ContentMarker();

    void add(const char* data, qint64 size);
    /// Never kUnknownContent.
    ContentMark mark() const;

private:
    QCryptographicHash m_hash;
};

/// The mark of what the open file holds from where it stands to its end; nothing when a read
/// failed. `bytes` is what the file held when it was listed.
std::optional<ContentMark> markOfFile(int descriptor, qint64 bytes);

} // namespace virtualphone::foldersync
