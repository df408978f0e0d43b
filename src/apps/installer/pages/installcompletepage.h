#pragma once

#include "installer/pages/installerpage.h"

namespace installer {

/// The last page: the action has finished; Finish lets the main window end the wizard.
class CInstallCompletePage : public CInstallerPage
{
    Q_OBJECT

public:
    CInstallCompletePage();

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void SetDefaultFocus() override;

protected:
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;

private:
    enum class Case { Install, ModifyOrUpgrade, Uninstall, Repair };
    struct Texts
    {
        int heading;
        QString first;
        QString second;
    };
    Case CurrentCase() const;
    Texts TextsOf(Case which) const;

    CAccessibleObject* m_spoken = nullptr;
    CAccessibleObject* m_spokenSteps = nullptr;
};

} // namespace installer
