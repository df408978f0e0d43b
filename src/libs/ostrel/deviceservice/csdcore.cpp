#include "ostrel/deviceservice/csdcore.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/deviceservice/csdapp.h"
#include "ostrel/deviceservice/phoneselectorwindow.h"

namespace ostrel {

namespace {

/// The process's application object, while a core holds it.
std::weak_ptr<CSDApp> processApp;

} // namespace

CSDCore::~CSDCore()
{
    Cancel();
}

int CSDCore::Setup()
{
    CResHandler& resources = CResHandler::instance();
    const ModuleHandle language = resources.GetLanguageInstance();
    if (!language)
        return m_status = kNoLanguageModule;
    const ModuleHandle theme = resources.GetThemeInstance();
    if (!theme)
        return m_status = kNoThemeModule;

    m_app = processApp.lock();
    if (!m_app) {
        m_app = std::make_shared<CSDApp>(language, theme);
        processApp = m_app;
    }
    return m_status = m_app->Status();
}

void CSDCore::Cancel()
{
    m_cancelled = true;
    if (m_app && m_app->Selector())
        m_app->Selector()->QuitSelection();
}

} // namespace ostrel
