#pragma once

#include "quenlolv/toolkit/skinbutton.h"
#include "quenlolv/toolkit/skindlgex.h"
#include "quenlolv/toolkit/skinpropertypage.h"
#include "quenlolv/toolkit/skintabctrl.h"

#include <QIcon>

#include <memory>
#include <vector>

namespace quenlolv {

/// A tabbed settings sheet as a skinned dialog: its own tab control, its pages as child windows
/// sized to the largest, OK, Cancel and Help, page changes that may slide, and OK that
/// validates and applies every page. The sheet does not own its pages.
class CSkinPropertySheet : public CSkinDlgEx
{
public:
    static constexpr std::uint32_t kTabId = 1;
    static constexpr std::uint32_t kHelpId = 9;
    static constexpr int kMargin = 20;
    static constexpr int kGap = 5;
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 31;
    /// How long a page takes to roll in or out.
    static constexpr int kAnimationMilliseconds = 150;
    static constexpr ostrel::COLORREF kTabColour = 0xFEFCFC;

    CSkinPropertySheet(const QString& caption, QWidget* parent);
    ~CSkinPropertySheet() override;

    void AddPage(CSkinPropertyPage* page) { m_pages.push_back(page); }
    /// The page to open with; one outside the list opens the first.
    void SetStartPage(int index) { m_currentPage = index; }
    void SetAnimate(bool animate) { m_animate = animate; }
    void SetSkinnedTabColour(ostrel::COLORREF colour) { m_skinnedTabColour = colour; }
    void SetSheetIcon(const QIcon& icon) { m_icon = icon; }

    int DoModal() override;
    /// Makes the page current as if its tab had been clicked; a page not in the list changes
    /// nothing.
    void SelectPage(CSkinPropertyPage* page);
    CSkinPropertyPage* GetActivePage() const;
    int GetActivePageIndex() const { return m_currentPage; }
    CSkinTabCtrl& tabControl() { return m_tab; }
    CSkinButton& button(std::uint32_t id);
    /// Whether the sheet paints itself from its skin.
    bool IsSkinned() const { return m_skinned && m_mode != kPlain; }

    /// Gives one of the three buttons its skin and text when the sheet is skinned.
    virtual void SkinSheetButton(CSkinButton* button);

protected:
    bool OnInitDialog() override;
    void DoDataExchange() override;
    bool OnCommand(std::uint32_t id) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void OnOK();

private:
    struct Extent;

    void createTabControl(int top);
    Extent placePages(const QRect& tabArea, int header);
    void sizeSheet(const Extent& pages, int header);
    void placeButtons();
    void labelButtons();
    void openStartPage();
    bool LeaveTab();
    void EnterTab(int index);
    void roll(QWidget* page, bool in);

    QString m_caption;
    CSkinTabCtrl m_tab;
    CSkinButton m_ok;
    CSkinButton m_cancel;
    CSkinButton m_help;
    std::vector<CSkinPropertyPage*> m_pages;
    bool m_animate = false;
    ostrel::COLORREF m_skinnedTabColour = kTabColour;
    int m_currentPage = -1;
    QIcon m_icon;
};

} // namespace quenlolv
