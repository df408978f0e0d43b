#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace support {

/// unshare's options for each way of getting a mount namespace of one's own, to be tried in
/// turn: directly, as root may; else as the root of a user namespace of one's own.
const QList<QStringList>& waysOfUnsharingMounts();

/// For a test that mounts a disk of its own (MemoryDisk). In a mount namespace of the test's own
/// it answers false, and the test goes on there. Elsewhere it runs the current test again in a
/// new process in one, takes that run's failures for this test's own (anything but a pass fails
/// it, and so does a machine that allows neither way), and answers true: the caller then returns.
bool ranInAMountNamespace();

/// A memory file system mounted over a folder while the object lives, in the mount namespace that
/// ranInAMountNamespace() gave the test, which nothing outside it sees; of `size` ("64k", "4m")
/// when one is given.
class MemoryDisk
{
public:
    explicit MemoryDisk(const QString& folder, const QString& size = {});
    ~MemoryDisk();
    MemoryDisk(const MemoryDisk&) = delete;
    MemoryDisk& operator=(const MemoryDisk&) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace support
