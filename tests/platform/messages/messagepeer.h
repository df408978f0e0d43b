#pragma once

#include "support/wait.h"

#include <QCoreApplication>
#include <QProcess>

/// A running platform_messagepeer, which is killed with this object.
class MessagePeer : public QProcess
{
public:
    explicit MessagePeer(const QStringList& arguments)
    {
        start(QCoreApplication::applicationDirPath() + "/platform_messagepeer", arguments);
    }

    ~MessagePeer() override { crash(); }

    void crash()
    {
        kill();
        waitForFinished();
    }

    /// The words of the next line it says, none when it ends first.
    QStringList nextLine()
    {
        if (!support::waitUntil([this] { return canReadLine() || state() == NotRunning; }))
            return {};
        return QString::fromUtf8(readLine().trimmed()).split(u' ', Qt::SkipEmptyParts);
    }

    int result()
    {
        return support::waitUntil([this] { return state() == NotRunning; }) ? exitCode() : -1;
    }
};
