#pragma once

#include "installer/pages/installerpage.h"

#include <QPointer>

#include <memory>

namespace installer {

class CPackageControl;

/// The packages to install, and the language of those that lack the installer's; Next starts
/// the installation.
class CSelectionPage : public CInstallerPage
{
    Q_OBJECT

public:
    CSelectionPage();
    ~CSelectionPage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void SetDefaultFocus() override;
    void RunHiddenAction() override;
    /// A new package control for a new run of the wizard.
    void Reset() override;
    CPackageControl* PackageControl() const { return m_packageControl.get(); }
    QString Description() const { return m_description; }

protected:
    void CreateControls() override;
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakePackageControl();
    /// The language lists of the package control no longer report their showing and hiding.
    void StopWatchingLanguageLists();
    void BuildDescription();
    bool IsShortSequence() const;

    std::unique_ptr<CPackageControl> m_packageControl;
    QString m_description;
    QString m_headingText;
    QString m_hintText;
    QPointer<QWidget> m_rememberedFocus;
    CAccessibleObject* m_spoken = nullptr;
};

} // namespace installer
