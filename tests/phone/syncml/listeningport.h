#pragma once

// A port for a server that a test starts as a program of its own, which binds it some time after
// the test chose it. Tests run side by side, so the choice is claimed for as long as the server
// runs, and the server is taken as listening only when the socket on the port is its own.

#include <QtGlobal>

/// A free port of this machine, kept from every other claim while this one lives: the claim is a
/// lock on the port's byte of one file that all tests share, in the temporary folder, which the
/// system lets go when the test ends however it ends. Port 0 when none could be claimed.
class PortClaim
{
public:
    PortClaim();
    ~PortClaim();
    Q_DISABLE_COPY_MOVE(PortClaim)

    quint16 port() const { return m_port; }

private:
    bool tryToClaim(quint16 port);

    int m_file = -1;
    quint16 m_port = 0;
};

/// Whether a process of the process group `group` listens on `port`, and so not some other
/// program that holds it.
bool groupListensOn(qint64 group, quint16 port);
