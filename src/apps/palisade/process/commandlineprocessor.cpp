/*
 * Sorts an argument list into a plain start, a view command or a setup option, and ignores the
 * rest with exit code 0. View commands wait in one queue per view id and operation, and
 * paramQueueFlushed carries them to the process manager. setProcessManager has to come first,
 * since without a manager nothing is carried out.
 */
#include "palisade/process/commandlineprocessor.h"

#include "palisade/process/processmanager.h"
#include "palisade/process/queueobject.h"

namespace {

constexpr int kDefaultAlertSeconds = 60;

int alertSeconds(const QString& text)
{
    bool isNumber = false;
    const int seconds = text.toInt(&isNumber);
    // Only text that is no number gets the default: "abc" gives 60, "15" gives 15, and "0" stays
    // 0.
    return isNumber ? seconds : kDefaultAlertSeconds;
}

qint32 operationCode(const QString& text)
{
    bool isDecimal = false;
    const qint32 code = text.toInt(&isDecimal);
    // Decimal is tried first, so "10" is ten, while "0x10" is 16 and "1f" is 31. Text that is
    // neither gives 0.
    return isDecimal ? code : text.toInt(nullptr, 16);
}

struct SetupOption
{
    QStringView name;
    qsizetype valueCount;
    int (*run)(CProcessManager& manager, const QStringList& values);
};

// valueCount is the least number of values after the name. It must cover the highest index that
// the entry's function reads, as nothing else checks it.
constexpr SetupOption kSetupOptions[] = {
    {u"-i", 0, [](auto& manager, auto&) { return manager.installAll(); }},
    {u"-is", 0, [](auto& manager, auto&) { return manager.installAll(); }},
    {u"-ip", 1, [](auto& manager, auto& values) { return manager.installOnePlugin(values[0]); }},
    {u"-u", 0, [](auto& manager, auto&) { return manager.uninstallAll(); }},
    {u"-up", 1, [](auto& manager, auto& values) { return manager.uninstallOnePlugin(values[0]); }},
    {u"-t", 1, [](auto& manager, auto& values) { return manager.trayCommand(values[0]); }},
    {u"-k", 2,
     [](auto& manager, auto& values) {
         return manager.showCloseAlert(alertSeconds(values[1]), values[0]);
     }},
};

const SetupOption* findSetupOption(const QStringList& args)
{
    for (const SetupOption& option : kSetupOptions) {
        if (args.value(1) == option.name)
            return &option;
    }
    return nullptr;
}

} // namespace

void CCommandLineProcessor::setProcessManager(CProcessManager* manager)
{
    m_manager = manager;
    connect(this, &CCommandLineProcessor::paramQueueFlushed, manager,
            &CProcessManager::onPluginCommand);
}

// Tells by the name alone; whether enough values follow is checked only when the option is run.
bool CCommandLineProcessor::isSetupOption(const QStringList& args)
{
    return findSetupOption(args) != nullptr;
}

int CCommandLineProcessor::processCommandLine(const QStringList& args)
{
    if (!m_manager)
        return 0;
    // A start or a view command that comes while the window ends is for the next window.
    if (m_manager->isEnding() && !isSetupOption(args)) {
        // The request may outlive this object, hence the guarded pointer and the copy of the
        // arguments.
        m_manager->afterTheEnd([processor = QPointer(this), args] {
            if (processor)
                processor->processCommandLine(args);
        });
        return 0;
    }
    if (m_manager->isClosing())
        return 0;

    if (args.size() <= 1) {
        m_manager->showWorkspace();
    } else if (args.size() >= 3 && args[1].startsWith(u'{')) {
        // The program, an id in braces, "0x10", "a" and "b" become operation 16 with the
        // parameters "a" and "b".
        queueViewCommand(QUuid(args[1]), operationCode(args[2]), args.mid(3));
    } else if (const SetupOption* option = findSetupOption(args)) {
        if (const QStringList values = args.mid(2); values.size() >= option->valueCount)
            return option->run(*m_manager, values);
    }
    return 0;
}

bool CCommandLineProcessor::flushAll()
{
    const bool any = !m_queues.isEmpty();
    // Ends because each flush makes its queue leave the map through the first connection in
    // queueViewCommand. Taking the first one anew each time also covers queues added during a
    // delivery.
    while (!m_queues.isEmpty())
        m_queues.first()->flush();
    return any;
}

void CCommandLineProcessor::queueViewCommand(QUuid viewId, qint32 opCode, const QStringList& params)
{
    const std::pair key(viewId, opCode);
    if (CQueueObject* waiting = m_queues.value(key)) {
        waiting->appendParams(params);
        return;
    }

    auto* queue = new CQueueObject(viewId, opCode, params, this);
    m_queues.insert(key, queue);
    // Slots run in the order of connection, so the queue is out of the map before its command is
    // delivered. An equal command that arrives during the delivery then opens a new queue.
    connect(queue, &CQueueObject::flushQueue, this, [this, key] { m_queues.remove(key); });
    connect(queue, &CQueueObject::flushQueue, this, &CCommandLineProcessor::paramQueueFlushed);
}
