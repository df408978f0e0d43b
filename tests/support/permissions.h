#pragma once

#include <QString>

namespace support {

/// Whether the permissions of files and folders hold this process back. They do not for root,
/// whose capabilities let it read, write and list past them, unless it has given those up.
bool permissionsHoldBack();

/// For a test of a file or folder that its owner may not read or list. Where permissions hold
/// this process back it answers false, and the test goes on here. Elsewhere it runs the current
/// test again in a new process that has given up the power to pass over permissions, takes that
/// run's failures for this test's own (anything but a pass fails it), and answers true: the caller
/// then returns.
bool ranWherePermissionsHoldBack();

/// Called first by main, before any thread starts. When this process is the new one that
/// ranWherePermissionsHoldBack() starts, it gives up, for itself and every program that it
/// starts, the power to pass over permissions.
void giveUpPermissionOverridesIfAsked();

/// A file or folder that cannot be changed while this lives, not even by the superuser: it is
/// immutable. It may be changed again once this ends, also when the test stopped part way.
class Immutable
{
public:
    explicit Immutable(QString path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool made() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
};

} // namespace support
