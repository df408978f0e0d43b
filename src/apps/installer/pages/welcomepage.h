#pragma once

#include "installer/pages/installerpage.h"

namespace installer {

class CWebUpdateWnd;

/// The first page of a fresh installation: the greeting, the two steps, and the web-update
/// panel when the configuration has a WEB UPDATE section.
class CWelcomePage : public CInstallerPage
{
    Q_OBJECT

public:
    CWelcomePage();
    ~CWelcomePage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    /// The panel's report: whether a newer installer is on offer.
    void OnWebUpdateState(bool newerOffered);
    CWebUpdateWnd* Panel() const { return m_panel; }

protected:
    void CreateControls() override;
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int PaintStep(QPainter& painter, int top, int icon, int headingId, int textId);

    CWebUpdateWnd* m_panel = nullptr;
    QString m_accessIntro;
    QString m_accessStep1;
    QString m_accessStep2;
    int m_hideTimer = 0;
};

} // namespace installer
