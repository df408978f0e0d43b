#pragma once

#include "installer/controls/windowbase.h"
#include "installer/main/wizardpage.h"

#include <memory>

namespace installer {

class CAccessibleObject;
class CAlertDlg;
class CHelpWnd;
class CImageButton;
class CInstallerWnd;

/// The page mode: install 2, uninstall 4, repair 8. Written by CreatePage() and by the
/// maintenance page, read by every page.
int GetPageMode();
void SetPageMode(int mode);

/// The control identifiers of the standard buttons, and Enter.
enum PageCommand : int {
    kCommandEnter = 1,
    kCommandNext = 100,
    kCommandBack = 101,
    kCommandCancel = 102,
    kCommandClose = 103,
    kCommandHelp = 116,
    kCommandHelpClosed = 1624,
};

/// The base of every wizard page: a frameless window of the skin's page picture with the logo,
/// the package title, the heading, the step indicator, the buttons Help, Back, Next, Cancel and
/// the Close cross, the help panel and the page's message box. The buttons lead to the main
/// window's navigation; a page that the SILENT option hides runs its hidden action instead of
/// appearing.
class CInstallerPage : public CWindowBase, public IWizardPage
{
    Q_OBJECT

public:
    CInstallerPage(PageKind kind, const QString& name);
    ~CInstallerPage() override;

    // What the main window calls.
    PageKind Kind() const override { return m_kind; }
    void CreatePage(CInstallerWnd* owner, int mode) override;
    void ShowPage(QPoint position) override;
    void HidePage() override;
    QRect PageGeometry() const override { return geometry(); }
    void ApplyReadingDirection(bool rightToLeft) override;
    void ApplyReadingDirection() override;

    QString Name() const { return m_name; }
    int ShowMessage(QWidget* owner, const QString& text, int style);
    void CloseMessage();

    virtual void DisableButtons();
    virtual void EnableButtons();
    virtual void EnableCancel();
    virtual void RunHiddenAction();
    virtual void SetDefaultFocus();
    virtual void Layout();
    bool Command(int id, int notification = 0) override;
    void OnButtonFocus(CImageButton& button, bool focused) override;

    CImageButton* NextButton() const { return m_next.get(); }
    CImageButton* BackButton() const { return m_back.get(); }
    CImageButton* CancelButton() const { return m_cancel.get(); }
    CImageButton* CloseButton() const { return m_close.get(); }
    CImageButton* HelpButton() const { return m_help.get(); }
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy);
    static bool IsHelpShown();

protected:
    virtual void CreateControls() {}
    virtual void CreateAccessibility() {}
    /// The page's own drawing after the common parts; the pen is TEXTCOLOR.
    virtual void Paint(QPainter& painter);
    virtual bool OnCommand(int id);
    virtual bool OnSysKeyUp(int key);
    /// The first of the standard buttons in the tab order: Help when there is one, else Back.
    CImageButton* FirstStandardButton() const;
    CInstallerWnd* Owner() const { return m_owner; }
    void SetHeading(const QString& text) { m_heading = text; }
    /// Adds a text for screen readers; null when the page has no room for another.
    CAccessibleObject* AddAccessibleText(const QString& text);
    void ClearShowSteps() { m_showSteps = false; }
    /// The buttons that a press of Enter may mean.
    CImageButton* FocusedStandardButton() const;
    QString PackageTitle() const;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool m_helpAllowed = true;

private:
    std::unique_ptr<CImageButton> MakeButton(int id, int type, int icon, int disabledIcon);
    void CreateStandardButtons();
    void BuildAccessibleObject();
    void OpenHelp();
    void OnHelpClosed();
    void UpdateStepIndicator();

    PageKind m_kind;
    QString m_name;
    CInstallerWnd* m_owner = nullptr;
    std::unique_ptr<CAlertDlg> m_alert;
    std::unique_ptr<CImageButton> m_help;
    std::unique_ptr<CImageButton> m_back;
    std::unique_ptr<CImageButton> m_next;
    std::unique_ptr<CImageButton> m_cancel;
    std::unique_ptr<CImageButton> m_close;
    CHelpWnd* m_helpWindow = nullptr;
    QString m_heading = QStringLiteral(" ");
    bool m_showSteps = true;
    bool m_busy = false;
};

} // namespace installer
