#pragma once

#include <QString>

namespace support {

/// Removes a folder once this process has ended, however it ends. A test that is killed (on its
/// time-out, when its run is stopped, or by a write to the pipe of a runner that has gone) or that
/// crashes never reaches the destructor that removes its folders, and leaves them behind.
///
/// The remover is a process of its own, in a session of its own and outside this process's tree,
/// so that what kills this process, its group or its children does not reach it. It waits on a
/// socket that only this process holds: a word on it says that the folder is gone already; the
/// socket's end without that word says that this process ended first.
class RemovalAtEnd
{
public:
    explicit RemovalAtEnd(const QString& folder);
    /// Tells the remover that the folder needs it no longer, once the folder is gone; a folder
    /// that is still there, the remover removes.
    ~RemovalAtEnd();
    RemovalAtEnd(const RemovalAtEnd&) = delete;
    RemovalAtEnd& operator=(const RemovalAtEnd&) = delete;

private:
    QString m_folder;
    int m_remover = -1;
};

} // namespace support
