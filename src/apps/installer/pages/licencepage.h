#pragma once

#include "installer/pages/installerpage.h"

#include <memory>

namespace installer {

class CInstallerRadioButton;
class CInstallerRichEdit;

/// The licence agreement with two choices; Next goes only while it is accepted.
class CLicencePage : public CInstallerPage
{
    Q_OBJECT

public:
    CLicencePage();
    ~CLicencePage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void SetDefaultFocus() override;
    void OnButtonFocus(CImageButton& button, bool focused) override;
    void Accept();
    void Decline();

protected:
    void CreateControls() override;
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenLink(const QString& link);

    std::unique_ptr<CInstallerRichEdit> m_licenceBox;
    std::unique_ptr<CInstallerRadioButton> m_accept;
    std::unique_ptr<CInstallerRadioButton> m_decline;
    QRect m_acceptLabel;
    QRect m_declineLabel;
    QString m_spoken;
};

} // namespace installer
