/*
 * Builds a page inside its sheet: Create attaches it, makes the controls from the language's
 * template and hands over to OnInitDialog for texts and hot-key letters. The validation,
 * page-change and apply hooks accept by default, so a derived page overrides just those it needs.
 * Painting uses the plain background colour unless the skin supplies a background picture.
 */
#include "quenlolv/toolkit/skinpropertypage.h"

#include "quenlolv/toolkit/templatecontrols.h"

#include "syncdialogs/base/dialogenvironment.h"

#include <QPainter>

namespace quenlolv {

CSkinPropertyPage::CSkinPropertyPage(std::uint32_t templateId, const QString& title)
    : CSkinData(this, kPlain)
    , CLocalisation(this, templateId)
    , m_title(title)
    , m_templateId(templateId)
{
    m_neighbourhood.SetDialog(this);
}

bool CSkinPropertyPage::Create(QWidget* sheet)
{
    setParent(sheet);
    if (m_templateId != 0) {
        // A template that cannot be found ends the call before OnInitDialog, so the page gets no
        // controls, texts or hot keys.
        const std::optional<platform::DialogTemplate> layout = LanguageTemplate(m_templateId);
        if (!layout)
            return false;
        BuildTemplateControls(*this, *layout, [](QAbstractButton*, std::uint32_t) {});
    }
    return OnInitDialog();
}

bool CSkinPropertyPage::OnInitDialog()
{
    SetResourceInstance(syncdialogs::LanguageLibrary());
    Localise();
    Init(this);
    AssignHotKeys(0);
    return true;
}

std::int32_t CSkinPropertyPage::ValidatePage(QString&)
{
    return 0;
}

bool CSkinPropertyPage::OnSetActive()
{
    return true;
}

bool CSkinPropertyPage::OnKillActive()
{
    return true;
}

bool CSkinPropertyPage::OnApply()
{
    return true;
}

void CSkinPropertyPage::OnOK() {}

void CSkinPropertyPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.IsNull())
        painter.fillRect(rect(), ostrel::colorFromColorRef(m_backgroundColour));
    else
        DrawBackground(painter);
}

} // namespace quenlolv
