#include "engineshell/enginelibrary.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <clocale>

namespace engineshell {

CEngineLibrary& CEngineLibrary::instance()
{
    static CEngineLibrary library;
    return library;
}

CEngineLibrary::CEngineLibrary()
    : m_descriptor(engineDescriptor())
{
    std::setlocale(LC_ALL, "");
    m_progId = m_environment.ExpandProgID(m_descriptor.progIdTemplate);
    m_classId = m_environment.GetCLSID(m_descriptor.classIdTemplate);
}

const platform::ResourceModule* CEngineLibrary::resources()
{
    std::call_once(m_resourcesLoaded, [this] {
        m_resources = m_environment.LoadLanguageResources(m_descriptor.libraryName);
    });
    return m_resources;
}

QString CEngineLibrary::string(int id)
{
    const platform::ResourceModule* strings = resources();
    if (!strings || id <= 0)
        return {};
    return strings->string(std::uint32_t(id)).value_or(QString());
}

QString CEngineLibrary::modulePath() const
{
    return platform::findLibrary(m_descriptor.libraryName);
}

} // namespace engineshell
