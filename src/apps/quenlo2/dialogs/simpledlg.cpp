/*
 * Runs a small progress window in which the Cancel button and Escape share one path: it records
 * the cancel, greys the button and calls Abort on the owner, if one was set.
 */
#include "quenlo2/dialogs/simpledlg.h"

#include "platform/resources/resourcemodule.h"
#include "syncapi/progress3.h"
#include "syncdialogs/base/dialogenvironment.h"

namespace quenlo2 {

namespace {

QIcon themeIcon(std::uint32_t id)
{
    const platform::ResourceModule* theme = syncdialogs::ThemeLibrary();
    const QString path = theme ? theme->path(platform::ResourceType::Png, id) : QString();
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

CSimpleDlg::CSimpleDlg(QWidget*)
    : CKavrelDialog(kTemplate, nullptr)
    , m_icon(themeIcon(kIcon))
{}

void CSimpleDlg::RegisterControls()
{
    AddButton(kCancelButton, kCancelImage, kNoImage);
    AddStaticText(kText, 0, false);
    SetHelpId(kHelpId);
}

bool CSimpleDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    const syncdialogs::CChildRefreshGuard guard(window(), *this);
    // Qt hides a visible widget when its window flags change, so this belongs to the set-up.
    window()->setWindowFlag(Qt::Window, true);
    window()->setWindowIcon(m_icon);
    return true;
}

bool CSimpleDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kCancelButton) {
        OnCancelButton();
        return true;
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CSimpleDlg::OnCancel()
{
    // Once m_nCancel is 1, further Escapes do nothing, so they don't call Abort again.
    if (!m_nCancel)
        OnCancelButton();
}

void CSimpleDlg::OnCancelButton()
{
    m_nCancel = 1;
    EnableDlgItem(kCancelButton, false);
    if (m_pOwner)
        m_pOwner->Abort();
}

} // namespace quenlo2
