/*
 * Fills a window and its descendants with strings from a resource module, finding each string by
 * the control's id. The module has to be set before the pass over the controls, which does nothing
 * without it.
 */
#include "syncdialogs/base/localisation.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/resourcemodule.h"
#include "syncdialogs/base/windowtext.h"

namespace syncdialogs {

CLocalisation::CLocalisation(QWidget* window, std::uint32_t titleId)
    : m_pWindow(window)
    , m_nTitleId(titleId)
{}

int CLocalisation::SetResourceInstance(ModuleHandle module)
{
    if (!m_pWindow)
        return 0;
    m_hResource = module;
    return 1;
}

void CLocalisation::Localise()
{
    if (!m_pWindow || !m_hResource)
        return;
    for (QWidget* control : m_pWindow->findChildren<QWidget*>())
        SetTextFromString(control, m_hResource, ostrel::controlId(control));
    // The window itself needs its own call, because findChildren returns only its descendants.
    SetTextFromString(m_pWindow, m_hResource, m_nTitleId);
}

int CLocalisation::SetTextFromString(QWidget* window, ModuleHandle module, std::uint32_t id)
{
    if (!window || !module)
        return 1;
    const QString text = module->string(id).value_or(QString()).left(kMaxText);
    if (!text.isEmpty())
        SetWindowText(window, text);
    return 1;
}

} // namespace syncdialogs
