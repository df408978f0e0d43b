/*
 * Holds the single module object that the library's parts share, and looks up texts in the
 * language resources, which are loaded on the first request and then kept.
 */
#include "duzezudaruziapp.h"

#include "platform/messages/windowmessages.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace duzezudaruzi {
namespace {

const QString kModuleName = u"Vossa_DuzezUdaruzi"_qs;
const QString kProgressPackageName = u"%COMPANY%.%PRODUCT%.Progress.Package"_qs;

} // namespace

CDuzezUdaruziApp& CDuzezUdaruziApp::instance()
{
    static CDuzezUdaruziApp application;
    return application;
}

// The message name is expanded through `m_environment`, so that member has to stay declared ahead
// of `m_progressPackageMessage`: members are initialised in the order of declaration.
CDuzezUdaruziApp::CDuzezUdaruziApp()
    : m_progressPackageMessage(
        platform::registerMessage(m_environment.ExpandCompanyProduct(kProgressPackageName)))
{}

const platform::ResourceModule* CDuzezUdaruziApp::resources()
{
    // One attempt serves all threads. A null result is kept too, so later lookups find no strings
    // instead of loading again.
    std::call_once(m_resourcesLoaded,
                   [this] { m_resources = m_environment.LoadLanguageResources(kModuleName); });
    return m_resources;
}

QString CDuzezUdaruziApp::string(int id)
{
    const platform::ResourceModule* strings = resources();
    if (!strings)
        return {};
    return strings->string(std::uint32_t(id)).value_or(QString());
}

bool CDuzezUdaruziApp::hasString(int id)
{
    const platform::ResourceModule* strings = resources();
    return strings && strings->string(std::uint32_t(id)).has_value();
}

QString CDuzezUdaruziApp::modulePath() const
{
    return platform::findLibrary(kModuleName);
}

} // namespace duzezudaruzi
