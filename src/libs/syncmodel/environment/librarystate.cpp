/*
 * Serves a library's texts from its language module, which is loaded when first asked for.
 */
#include "syncmodel/environment/librarystate.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace syncmodel {

LibraryState::LibraryState(QString libraryName)
    : m_libraryName(std::move(libraryName))
{}

const platform::ResourceModule* LibraryState::resources()
{
    // Threads that ask together share one load. A load that returned null counts as done, so it is
    // not tried again.
    std::call_once(m_resourcesLoaded,
                   [this] { m_resources = m_environment.LoadLanguageResources(m_libraryName); });
    return m_resources;
}

QString LibraryState::string(int id)
{
    const platform::ResourceModule* strings = resources();
    if (!strings || id <= 0)
        return {};
    return strings->string(std::uint32_t(id)).value_or(QString());
}

QString LibraryState::modulePath() const
{
    return platform::findLibrary(m_libraryName);
}

} // namespace syncmodel
