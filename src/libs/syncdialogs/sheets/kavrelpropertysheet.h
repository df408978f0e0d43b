#pragma once

#include "syncdialogs/base/dynamichotkeys.h"
#include "syncdialogs/base/kavrelcontrolconverter.h"
#include "syncdialogs/layout/controlmemoriser.h"

#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/controls/tabctrl.h"
#include "ostrel/controls/tabskin.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QDialog;
class QPushButton;
class QStackedWidget;
class QLabel;

namespace platform {
class MessageEvent;
}

namespace syncdialogs {

class CKavrelPropertyPage;

/// The skinned property sheet of the sync programs, in two modes: a wizard (pages one after
/// another, Back/Next/Finish, a step bar and a step-of-steps caption in the header band), or a
/// settings sheet of stacked tabs with OK/Cancel/Help. Pages may be added and removed while it
/// runs. The sheet does not own its pages.
class KAVREL_EXPORT CKavrelPropertySheet : public QObject,
                                           public CControlMemoriser,
                                           public CKavrelControlConverter,
                                           public CDynamicHotKeys
{
public:
    /// Results and button ids.
    static constexpr int ID_WIZBACK = 12323;
    static constexpr int ID_WIZNEXT = 12324;
    static constexpr int ID_WIZFINISH = 12325;
    static constexpr std::uint32_t kStepProgressId = 20823;
    static constexpr std::uint32_t kStepCaptionId = 20824;
    /// The format of the step caption: the step and the step count.
    static constexpr std::uint32_t kStepCaptionString = 20232;
    /// Wizard pages stand this far below the sheet's top, under the header band.
    static constexpr int kWizardPageTop = 78;
    static constexpr int kDefaultStepCount = 8;

    /// `titleId` names the sheet's title string (0 for none).
    explicit CKavrelPropertySheet(QWidget* parent, std::uint32_t titleId = 0);
    ~CKavrelPropertySheet() override;

    /// Before DoModal.
    void SetWizardMode();
    bool IsWizardMode() const { return m_bWizard; }
    void SetTitle(const QString& title);

    void AddPage(CKavrelPropertyPage* page);
    /// Removes the page at once; a running sheet shows another one when it was the active page.
    void RemovePage(CKavrelPropertyPage* page);
    /// −1 when the sheet does not hold the page.
    int GetPageIndex(const CKavrelPropertyPage* page) const;
    int GetPageCount() const { return int(m_pages.size()); }
    CKavrelPropertyPage* GetPage(int index) const;
    CKavrelPropertyPage* GetActivePage() const;
    /// False when the page cannot be shown, or the active page refuses to be left.
    bool SetActivePage(int index);
    bool SetActivePage(CKavrelPropertyPage* page);
    /// Marks the tab at the index as chosen without changing the page that is shown, as the
    /// tab row's own selection does; nothing in a wizard or before the tab row exists.
    void SelectTab(int index);
    /// The chosen tab, −1 in a wizard or before the tab row exists.
    int GetSelectedTab() const;
    /// The settings sheet's row of tabs.
    const ostrel::CZeltTabCtrl& GetTabControl() const { return m_tabCtrl; }

    /// Runs the sheet: ID_WIZFINISH or IDCANCEL for a wizard, IDOK or IDCANCEL for settings;
    /// −1 when it has no page that can be shown.
    int DoModal();
    /// Makes and initialises the window without running it; false without pages.
    bool Create();
    /// Presses one of the sheet's buttons (OK, Cancel, Back, Next, Finish, Help) as the user would.
    void PressButton(int id);
    /// Presses the default button, as Return that no control took does: Finish or else Next in
    /// a wizard, OK in a settings sheet, when shown and enabled; false when there is none.
    bool PressDefaultButton();
    /// Ends a running sheet with that result, the pages not asked.
    void EndDialog(int result);
    QDialog* window() const { return m_window.get(); }
    /// The sheet's own controls: its buttons, the step caption and the step bar's window.
    QWidget* GetDlgItem(std::uint32_t id) const;

    /// Enables Back, Next and Finish (PSWIZB_*) of the wizard.
    void SetWizardButtons(std::uint32_t flags);
    void SetStepCount(int count);
    int GetStepCount() const { return m_nStepCount; }
    void StepForward();
    void StepBack();
    /// The step bar's current step.
    int GetCurrentStep() const { return m_stepBar.GetCurrentStep(); }
    /// In wizard mode shows "step of steps" and answers it; empty in settings mode.
    QString UpdateStepCaption();
    /// Moves the sheet back inside the screen's work area; true when it moved.
    bool KeepInsideWorkArea();
    /// The four passes of KeepInsideWorkArea on a window rectangle: each pass that finds
    /// neither of its two corners inside the work area (its right and bottom edges outside)
    /// moves the rectangle one pixel past that edge. True when any pass moved it.
    static bool PlaceInsideWorkArea(QRect& sheet, const QRect& workArea);

protected:
    virtual bool OnInitDialog();
    virtual bool OnHelp();
    virtual void OnTimer(int id);
    virtual void OnSettingChange(std::uint32_t flag, const QString& section);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool build();
    void createButtons();
    void createWizardHeader();
    void createTabRow();
    /// The height that the tab rows after the first take, 0 for one row.
    int extraTabRowsHeight() const;
    void makeRoomForTabRows();
    /// The width that the stock tab bar needs for every whole caption, 0 when skinned.
    int stockTabBarWidth() const;
    QSize pageSize() const;
    QRect pageArea() const;
    void placePage(CKavrelPropertyPage* page);
    /// Shows the page at the index; in a wizard a page that refuses is skipped in the
    /// direction (+1 or −1).
    bool showPage(int index, int direction);
    void hideActivePage();
    int indexOfPageId(int pageId) const;
    void onNext();
    void onBack();
    /// Next (+1) or Back (−1) of the wizard.
    void moveWizard(int direction);
    void onFinish();
    void onOk();
    void onCancel();
    void onTabChosen(int index);
    bool onMessage(platform::MessageEvent* message);
    bool isWizardButton(const QWidget* widget) const;
    void passOnWizardFocus();

    ostrel::CZeltTabSkin m_tabSkin;
    ostrel::CZeltTabCtrl m_tabCtrl;
    QPointer<QLabel> m_stepCaption;
    ostrel::CZeltStaticCtrl m_stepCaptionSkin;
    QPointer<QWidget> m_stepProgress;
    ostrel::CZeltStepBarCtrl m_stepBar;
    QPointer<QPushButton> m_backButton;
    QPointer<QPushButton> m_nextButton;
    QPointer<QPushButton> m_finishButton;
    /// The wizard button that had the focus when the buttons last changed, until the focus is
    /// where it belongs again.
    QPointer<QWidget> m_buttonLosingFocus;
    int m_nStepCount = kDefaultStepCount;
    bool m_bWizard = false;

    QPointer<QWidget> m_parent;
    std::uint32_t m_nTitleId;
    QString m_strTitle;
    std::unique_ptr<QDialog> m_window;
    QPointer<QStackedWidget> m_stack;
    QPointer<QWidget> m_tabWidget;
    std::vector<CKavrelPropertyPage*> m_pages;
    int m_nActive = -1;
    bool m_bSelectingTab = false;
    bool m_bEnding = false;
};

} // namespace syncdialogs
