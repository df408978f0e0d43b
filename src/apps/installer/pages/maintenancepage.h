#pragma once

#include "installer/pages/installerpage.h"

#include <array>
#include <memory>

namespace installer {

class CAccessibleObject;

/// The first page when the product is installed already: repair, remove, or modify (install
/// further packages), each a paragraph with its button.
class CMaintenancePage : public CInstallerPage
{
    Q_OBJECT

public:
    CMaintenancePage();
    ~CMaintenancePage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void DisableButtons() override;
    void EnableButtons() override;
    void RunHiddenAction() override;
    void SetDefaultFocus() override;
    bool IsModifyAvailable() const { return m_modifyAvailable; }

protected:
    void CreateControls() override;
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;

private:
    struct Action
    {
        int id;
        int icon;
        int disabledIcon;
        int buttonText;
        int paragraphText;
    };
    static const std::array<Action, 3> kActions;

    void RunAction(int id);
    bool ComputeModifyAvailable() const;
    int ActionCount() const { return m_modifyAvailable ? 3 : 2; }

    std::array<std::unique_ptr<CImageButton>, 3> m_buttons;
    bool m_modifyAvailable = false;
    QString m_introText;
};

} // namespace installer
