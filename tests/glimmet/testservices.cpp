/*
 * Loads the real language and theme modules, the general settings and the skins, and offers them
 * to window code through the registered services.
 */
#include "testservices.h"

#include "ostrel/core/zeltlib.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

namespace glimmet {

namespace {

ostrel::ModuleHandle load(const QString& relative)
{
    return platform::ResourceModule::load(platform::suiteFolder() + u'/' + relative);
}

} // namespace

TestServices::TestServices()
    : m_language(load(u"lang/Glimmet_eng.zrl"_qs))
    , m_theme(load(u"resource/Glimmet_Kavrel.zrg"_qs))
{
    m_settings.InitGeneral();
    m_settings.LoadGeneral();
    ostrel::CZeltLib::Init(m_language, m_theme);
    m_skins = std::make_unique<CSkins>(nullptr, m_theme, false);
    m_skins->LoadSkins();
    // Registered last, once all that the windows may ask for is ready.
    registerAppServices(this);
}

TestServices::~TestServices()
{
    // Withdraws the pointer before the members behind it are destroyed.
    registerAppServices(nullptr);
}

QString TestServices::LoadText(std::uint32_t id) const
{
    // A missing module or an unknown id gives an empty text.
    return m_language ? m_language->string(id).value_or(QString()) : QString();
}

int TestServices::ShowMessage(QWidget*, const QString& text, std::uint32_t)
{
    shown.append(text);
    return answer;
}

} // namespace glimmet
