/*
 * Starts platform_testpeer from the test program's own folder and gives its output line by line
 * and its exit code, each after a wait that can run out.
 */
#pragma once

#include "support/wait.h"

#include <QCoreApplication>
#include <QProcess>

/// A running platform_testpeer, which is killed with this object.
class Peer : public QProcess
{
public:
    Peer(const QString& role, const QString& word)
    {
        start(QCoreApplication::applicationDirPath() + "/platform_testpeer", {role, word});
    }

    ~Peer() override { crash(); }

    void crash()
    {
        kill();
        waitForFinished();
    }

    QByteArray nextLine()
    {
        return support::waitUntil([this] { return canReadLine(); }) ? readLine().trimmed() : "";
    }

    int result()
    {
        // -1 tells of a peer that was still running when the wait ran out.
        return support::waitUntil([this] { return state() == NotRunning; }) ? exitCode() : -1;
    }
};
