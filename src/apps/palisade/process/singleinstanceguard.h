#pragma once

#include "platform/singleinstance.h"

#include <QPointer>
#include <QStringList>

class CCommandLineProcessor;

/// Keeps Palisade to one process for each user; later starts hand their arguments to the first.
class CSingleInstanceGuard
{
public:
    CSingleInstanceGuard(const QString& applicationName, CCommandLineProcessor* processor);

    bool isFirstInstance() const { return m_instance.isFirst(); }

    /// For the first instance: from now on, forwarded arguments reach the processor.
    void serve();

    /// For a later instance: the first one's answer, however long that takes, or -1. When the first
    /// instance has ended without answering, this one is the first afterwards.
    int forwardArguments(const QStringList& arguments);

private:
    int onCopyData(const QByteArray& payload);

    platform::SingleInstance m_instance;
    QPointer<CCommandLineProcessor> m_processor;
};
