#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

class CProcessManager;
class CQueueObject;

/// Carries out an argument list: a setup option at once, a view command after a second in which
/// equal commands may add their parameters to it.
class CCommandLineProcessor : public QObject
{
    Q_OBJECT

public:
    void setProcessManager(CProcessManager* manager);

    static bool isSetupOption(const QStringList& args);

    /// `args` starts with the program. The result is the exit code of the start that brought them.
    int processCommandLine(const QStringList& args);

    /// Delivers the waiting view commands now. False when there were none.
    bool flushAll();

signals:
    void paramQueueFlushed(QUuid guid, QStringList params, qint32 opCode);

private:
    void queueViewCommand(QUuid viewId, qint32 opCode, const QStringList& params);

    QPointer<CProcessManager> m_manager;
    /// By view id and operation. A queue leaves before its command is delivered.
    QMap<std::pair<QUuid, qint32>, CQueueObject*> m_queues;
};
