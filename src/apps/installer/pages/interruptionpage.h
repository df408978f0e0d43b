#pragma once

#include "installer/pages/installerpage.h"

namespace installer {

/// The page of a cancelled or failed action: Retry starts the wizard again, Close leaves.
class CInterruptionPage : public CInstallerPage
{
    Q_OBJECT

public:
    CInterruptionPage();

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void RunHiddenAction() override;
    void SetDefaultFocus() override;

protected:
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;
    bool OnSysKeyUp(int key) override;

private:
    struct Texts
    {
        int heading;
        int first;
        int second;
    };
    Texts TextsOfMode() const;
    /// The second text, filled with the package title; empty where the mode has none.
    QString SecondText() const;
    bool IsModifyOrUpgrade() const;

    /// What happened, as screen readers hear it.
    CAccessibleObject* m_spoken = nullptr;
};

} // namespace installer
