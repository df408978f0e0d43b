#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace support {

/// An Xvfb screen of 1600 x 1000 with the openbox window manager, ready when constructed.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    QByteArray display() const { return m_display; }

    /// Makes it the screen of programs started from now on, and of an application not yet made.
    void useForThisProcess() const;

    /// The screen of this test program, or null when it has none.
    static const XServer* current();

    /// Stops the window manager until `resumeWindowManager`, as a loaded machine may hold it:
    /// what clients ask of it meanwhile it handles only then.
    void pauseWindowManager() const;
    void resumeWindowManager() const;

private:
    void startServer();
    void settleKeyboard() const;
    void startWindowManager();

    QByteArray m_display;
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
};

} // namespace support
