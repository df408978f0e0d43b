#include "synchapp.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace synch {

namespace {
const QString kModuleName = u"Vossa_Synch"_qs;
}

CSynchApp& CSynchApp::instance()
{
    static CSynchApp application;
    return application;
}

QString CSynchApp::string(int id)
{
    const platform::ResourceModule* strings = resources();
    if (!strings)
        return {};
    return strings->string(std::uint32_t(id)).value_or(QString());
}

QString CSynchApp::modulePath() const
{
    return platform::findLibrary(kModuleName);
}

const platform::ResourceModule* CSynchApp::resources()
{
    std::call_once(m_resourcesLoaded,
                   [this] { m_resources = m_environment.LoadLanguageResources(kModuleName); });
    return m_resources;
}

} // namespace synch
