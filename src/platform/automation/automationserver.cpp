#include "platform/automation/automationserver.h"

#include "platform/automation/hub.h"
#include "platform/componentfactory.h"

#include <QCoreApplication>

#include <map>

namespace platform {

struct AutomationServer::Published
{
    /// By class, with its ProgID.
    std::map<Guid, QString> classes;
};

AutomationServer::AutomationServer()
    : m_published(std::make_unique<Published>())
{}

AutomationServer::~AutomationServer()
{
    for (const auto& [classId, progId] : m_published->classes)
        Hub::instance().revoke(classId);
}

bool AutomationServer::publish(const Guid& classId, const QString& progId, Factory factory)
{
    auto server = MessagePipeServer::listen(Hub::pipeName(classId));
    if (!server)
        return false;

    Hub::instance().publish(classId, {progId, std::move(factory), ThreadPort::current()},
                            std::move(*server));
    m_published->classes.insert_or_assign(classId, progId);
    return true;
}

void AutomationServer::revoke(const Guid& classId)
{
    if (m_published->classes.erase(classId) > 0)
        Hub::instance().revoke(classId);
}

bool AutomationServer::registerClasses() const
{
    bool stored = true;
    for (const auto& [classId, progId] : m_published->classes) {
        ClassRegistration registration{classId, progId};
        registration.program = QCoreApplication::applicationFilePath();
        stored = registerClass(registration) && stored;
    }
    return stored;
}

bool isAutomationStart()
{
    return QCoreApplication::arguments().mid(1).contains(kAutomationStartArgument,
                                                         Qt::CaseInsensitive);
}

} // namespace platform
