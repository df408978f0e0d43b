#pragma once

// The wizard of a phone's transfer settings: welcome (unless hidden for good), the kinds of files,
// the target folder and its scheme, erasing, the viewer and automatic start, and a last page.

#include "glimmet/panels/panelloader.h"
#include "glimmet/wizard/wizardvalues.h"
#include "ostrel/controls/checkbuttonctrl.h"
#include "ostrel/controls/comboboxctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/frame/windowbackground.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;

namespace ostrel {
class CZeltCommonButtonCtrl;
class CZeltStepBarCtrl;
} // namespace ostrel

namespace glimmet {

class CWizardSettingsHandler;

class CWizardDlg : public QDialog
{
public:
    static constexpr int kPages = 5;

    /// With start page 0 the wizard chooses its first page.
    CWizardDlg(CWizardSettingsHandler& settings, int startPage, QWidget* parent = nullptr);
    ~CWizardDlg() override;

    int CurrentPage() const { return m_page; }
    /// The bar of the steps, which counts them as the step label does; null before it is made.
    const ostrel::CZeltStepBarCtrl* StepBar() const { return m_stepBar.get(); }
    /// The last page's choice to transfer at once.
    bool StartAtOnce() const { return m_startAtOnce; }
    /// Runs the command of a button, as a click does.
    void OnCommand(int id);
    bool IsCommandEnabled(int id) const;

protected:
    bool event(QEvent* event) override;

private:
    struct Placement
    {
        int id;
        std::uint32_t textId;
        int below; ///< the item it stands under; 0 for the panel's top
        int gap;
        int indent;
    };

    void OnInitDialog();
    /// Help, back, next and cancel in a row along the bottom of the frame.
    void PlaceButtonRow();
    void SkinButton(int id, std::uint32_t icon, std::uint32_t disabledIcon, std::uint32_t caption);
    void SetButtonText(int id, std::uint32_t caption);
    /// Attaches a skinned static to the label of that id; null without one.
    ostrel::CZeltStaticCtrl*
    SkinStatic(int id, ostrel::CZeltBaseSkin* skin,
               std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>>& into);
    /// The page's texts as skinned statics, its check boxes and radio buttons skinned.
    void SkinPageControls();
    /// The skinned viewer list's height, as its skin draws it.
    int skinnedComboHeight();
    void ReadSettings();
    void WriteSettings();
    void FillViewerList();
    /// Adds the viewer of that number, when it is still installed, and selects it.
    void AddViewerToList(QComboBox& list, int number);
    void ShowPage(int page);
    void BuildPage(int page);
    void LayOut(const std::vector<Placement>& placements);
    void PlaceFolderRow(int below);
    void StorePage();
    void UpdateButtons();
    void UpdateNextButton();
    void UpdateViewerChoice();
    void OnNext();
    /// After the welcome page was hidden on leaving it: the bar counts four steps from the kinds.
    void StopCountingWelcome();
    void OnBack();
    void OnBrowse();
    bool Checked(int id) const;
    void SetChecked(int id, bool on);
    QWidget* Item(int id) const;

    CWizardSettingsHandler& m_settings;
    ostrel::CZeltWindowBackgroundSkin m_frameSkin;
    ostrel::CZeltWindowBackgroundCtrl m_frameCtrl;
    CPanelLoader m_frame;
    CPanelLoader m_pageControls;
    std::vector<std::unique_ptr<ostrel::CZeltCommonButtonCtrl>> m_buttons;
    ostrel::CZeltCommonButtonCtrl* m_next = nullptr;
    std::unique_ptr<ostrel::CZeltStepBarCtrl> m_stepBar;
    ostrel::CZeltComboBoxCtrl m_viewerList;
    /// The wizard's own pictures and step label.
    std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>> m_statics;
    /// The texts of the page shown.
    std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>> m_pageStatics;
    std::vector<std::unique_ptr<ostrel::CZeltCheckButtonCtrl>> m_pageButtons;
    WizardValues m_values;
    int m_startPage;
    int m_page = 0;
    bool m_showWelcome = true;
    bool m_startAtOnce = false;
    bool m_viewerListFilled = false;
};

} // namespace glimmet
