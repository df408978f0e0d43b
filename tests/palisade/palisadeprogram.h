#pragma once

#include "support/process.h"

#include <QProcess>

/// A copy of the Palisade program in a folder of its own, with the hosts and the plug-ins named.
class PalisadeProgram
{
public:
    explicit PalisadeProgram(const QStringList& plugins);
    ~PalisadeProgram();

    const QString& path() const { return m_path; }
    qint64 processId() const { return m_process.processId(); }

    /// Starts the first instance and leaves it running.
    void launch(const QStringList& arguments = {});
    /// The first instance's exit code; -1 when it crashes or does not end.
    int waitForExit();
    bool isRunning();

    /// Runs a further instance to its end and returns its exit code.
    int run(const QStringList& arguments) const;

    /// The id of the visible X window with that title, once there is one.
    static QString waitForWindow(const QString& title = "Kavrel Palisade");

private:
    QString m_path;
    QProcess m_process;
};
