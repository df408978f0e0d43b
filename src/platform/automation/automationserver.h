#pragma once

#include "platform/automation/automation.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {

/// Makes classes of this program creatable by the user's other processes, whose createComponent
/// finds the program under the class's "LocalServer32" key. Each class is published for multiple
/// use: this one program serves every client, and each creation makes a new object.
///
/// Objects are made, and their calls arrive, on the thread that published the class, through its
/// event loop and also inside its pumping waits. The objects that a client holds are released when
/// the client ends, however it ends. Needs the application object.
class KAVREL_EXPORT AutomationServer
{
public:
    using Factory = std::function<ComponentPtr<IAutomation>()>;

    AutomationServer();
    /// Revokes every class.
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    /// False when another running program publishes the class already. A factory that gives null
    /// refuses the creation.
    bool publish(const Guid& classId, const QString& progId, Factory factory);
    /// New clients no longer reach the class; objects already made live on.
    void revoke(const Guid& classId);

    /// Registers every published class with this program as its "LocalServer32".
    bool registerClasses() const;

private:
    struct Published;
    std::unique_ptr<Published> m_published;
};

/// The argument with which createComponent starts a class's program.
inline constexpr QLatin1String kAutomationStartArgument("/Automation");

/// Whether this program was started to serve a client: its arguments hold
/// kAutomationStartArgument, in any letter case. Needs the application object.
KAVREL_EXPORT bool isAutomationStart();

} // namespace platform
