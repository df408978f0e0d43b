/*
 * Runs a set of pages in one modal dialog, either as a wizard with Back, Next and Finish or as a
 * settings sheet with tabs and OK. DoModal builds the window on first use, OnInitDialog lays it
 * out from the largest page template, and showPage creates each page's window when it is first
 * needed. Clicks, skinned commands, keys and page requests all end in PressButton, which asks the
 * pages before anything moves or closes. m_nActive indexes m_pages, and the tabs keep the same
 * order, so changes to pages, tabs and index belong together. SetWizardMode has to come before the
 * window is built.
 */
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/base/windowplacement.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/utilities/showhelp.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimerEvent>

#include <algorithm>
#include <vector>

namespace syncdialogs {

namespace {

// The first two are message numbers that onMessage answers; kDesktopSetting is the wParam for
// which OnSettingChange restores the child layout.
constexpr std::uint32_t kSettingChange = 0x001A;
constexpr std::uint32_t kHelpMessage = 0x0053;
constexpr std::uint32_t kDesktopSetting = 24;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kCentred = 0x1;
constexpr int kStepCaptionFont = 6;

/// The sheet's buttons and their skinned images (−1: the image after the first).
struct SheetButton
{
    std::uint32_t id;
    std::uint32_t image;
};
// Lists the buttons of both kinds of sheet. isSheetButton reads it too, so a button left out here
// would have its skinned clicks ignored by onMessage.
constexpr SheetButton kSheetButtons[] = {
    {CKavrelControlConverter::kOk, 35006},   {CKavrelControlConverter::kCancel, 34005},
    {CKavrelControlConverter::kHelp, 34015}, {CKavrelControlConverter::kNext, 32429},
    {CKavrelControlConverter::kBack, 32431}, {CKavrelControlConverter::kFinish, 32427},
};

/// The tab skin's pieces in the order of its definition's slots.
constexpr std::uint32_t kTabPieces[ostrel::CZeltTabSkinDef::kSlotCount] = {
    9806, 9805, 9804, 9814, 9813, 9812, 9803, 9802, 9815,
    9798, 9801, 9799, 9807, 9811, 9808, 9809, 9800, 9810,
};
constexpr int kTabTextColour = 4;
constexpr int kSelectedTabTextColour = 3;

// Where the wizard's header band holds the step bar and its caption, from the sheet's right.
constexpr int kStepBarLeftFromRight = 128;
constexpr int kStepBarRightFromRight = 20;
constexpr int kStepBarTop = 44;
constexpr int kStepBarBottom = 54;
/// Room below the active page for the wizard's button row.
constexpr int kWizardBottomBand = 83;
// The tab row of the settings sheet: the margin around it and its growth into the frame.
constexpr int kTabMargin = 7;
constexpr int kTabGrowTop = 26;
constexpr int kTabGrowRight = 6;
constexpr int kTabGrowBottom = 50;
constexpr int kTabRowHeight = 28;
constexpr int kSettingsBottomBand = 55;
/// The tab row's control id. Its tabs go on to further rows rather than being shortened, and the
/// sheet grows by the rows that its pages' captions need.
constexpr std::uint32_t kTabRowId = 0x3020;

bool isSheetButton(int id)
{
    return std::any_of(std::begin(kSheetButtons), std::end(kSheetButtons),
                       [id](const SheetButton& button) { return int(button.id) == id; });
}

bool inside(const QRect& area, QPoint point)
{
    // As a rectangle of edges: its right and bottom edges are outside.
    return point.x() >= area.left() && point.x() < area.left() + area.width()
           && point.y() >= area.top() && point.y() < area.top() + area.height();
}

// QRect::right() is left + width − 1, whereas the geometry here counts in edges: left 0 and width
// 100 give 100, a point that inside() no longer accepts.
int rightEdge(const QRect& r)
{
    return r.left() + r.width();
}

int bottomEdge(const QRect& r)
{
    return r.top() + r.height();
}

QPushButton* makeButton(QWidget* parent, std::uint32_t id)
{
    auto* button = new QPushButton(parent);
    ostrel::setControlId(button, id);
    // An auto-default button would take Return by itself when focused; PressDefaultButton alone is
    // to choose the button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CKavrelPropertySheet::CKavrelPropertySheet(QWidget* parent, std::uint32_t titleId)
    : m_parent(parent)
    , m_nTitleId(titleId)
{
    // All six are registered, because SetWizardMode is called only after construction and the kind
    // of sheet is not known yet.
    for (const SheetButton& button : kSheetButtons)
        AddButton(button.id, button.image);
}

CKavrelPropertySheet::~CKavrelPropertySheet()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        // The focus is given up while the widgets and pages are still whole, so that no focus
        // change has to be handled halfway through their destruction.
        QWidget* focus = QApplication::focusWidget();
        if (focus && m_window->isAncestorOf(focus))
            focus->clearFocus();
    }
    // The pages are not ours: they only lose their windows, which live inside ours.
    for (CKavrelPropertyPage* page : m_pages) {
        // The page windows must go before m_window, their Qt ancestor, which would otherwise
        // delete widgets that the pages still own.
        if (page && page->GetSheet() == this)
            page->DestroyWindow();
    }
    m_tabCtrl.UnsubclassWindow(true);
    m_frameCtrl.UnsubclassWindow(true);
    DestroyControls();
    ClearRegistrations();
}

void CKavrelPropertySheet::SetWizardMode()
{
    m_bWizard = true;
}

void CKavrelPropertySheet::SetTitle(const QString& title)
{
    m_strTitle = title;
    if (m_window)
        m_window->setWindowTitle(title);
}

// Null and repeated pages are ignored. The page gets no window here; showPage makes it later.
void CKavrelPropertySheet::AddPage(CKavrelPropertyPage* page)
{
    if (!page || GetPageIndex(page) != -1)
        return;
    m_pages.push_back(page);
    // The page is already in the list, so count − 1 is its own index and tab and page numbers stay
    // equal.
    if (m_window && !m_bWizard && m_tabWidget)
        m_tabCtrl.InsertItem(GetPageCount() - 1, page->GetCaption());
}

// Takes a page out without calling its OnKillActive, so values still in its controls are not
// saved. The page object itself is left to its owner.
void CKavrelPropertySheet::RemovePage(CKavrelPropertyPage* page)
{
    const int index = GetPageIndex(page);
    if (index == -1)
        return;
    const bool wasActive = index == m_nActive;
    if (wasActive)
        hideActivePage();
    m_pages.erase(m_pages.begin() + index);
    // QStackedWidget::removeWidget does not delete the widget; the page does that in
    // DestroyWindow.
    if (m_stack && page->window())
        m_stack->removeWidget(page->window());
    page->DestroyWindow();
    if (m_window && !m_bWizard && m_tabWidget) {
        // Deleting a tab can make the control choose another one; the flag keeps onTabChosen from
        // taking that for the user's choice.
        m_bSelectingTab = true;
        m_tabCtrl.DeleteItem(index);
        m_bSelectingTab = false;
    }
    // With pages A, B, C and C active at 2, removing A leaves C at 1. An active page that is
    // removed has already set the index to −1, so this does not touch it.
    if (index < m_nActive)
        --m_nActive;
    if (wasActive) {
        m_nActive = -1;
        // The page that moved into the gap is shown, or the new last one: removing index 2 of
        // three shows index 1.
        if (m_window && !m_pages.empty())
            showPage(std::min(index, GetPageCount() - 1), +1);
    }
}

int CKavrelPropertySheet::GetPageIndex(const CKavrelPropertyPage* page) const
{
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

CKavrelPropertyPage* CKavrelPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[std::size_t(index)] : nullptr;
}

CKavrelPropertyPage* CKavrelPropertySheet::GetActivePage() const
{
    return GetPage(m_nActive);
}

bool CKavrelPropertySheet::SetActivePage(CKavrelPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

bool CKavrelPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // Before the window exists the index is only noted, and OnInitDialog starts with that page.
    if (!m_window) {
        m_nActive = index;
        return true;
    }
    if (index == m_nActive)
        return true;
    // The page being left takes its values first and may refuse, in which case nothing has changed
    // yet.
    if (CKavrelPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    return showPage(index, +1);
}

// Width and height are maximised separately: pages of 200×150 and 180×170 give 200×170. A page
// without a template adds nothing.
QSize CKavrelPropertySheet::pageSize() const
{
    QSize size(0, 0);
    const platform::ResourceModule* language = LanguageLibrary();
    for (const CKavrelPropertyPage* page : m_pages) {
        const std::optional<platform::DialogTemplate> layout =
            language ? language->dialog(page->GetPageId()) : std::nullopt;
        if (layout)
            size = size.expandedTo(platform::dialogUnitsToPixels(layout->size));
    }
    return size;
}

QRect CKavrelPropertySheet::pageArea() const
{
    return m_stack ? QRect(QPoint(0, 0), m_stack->size()) : QRect();
}

bool CKavrelPropertySheet::build()
{
    if (m_window)
        return true;
    if (m_pages.empty())
        return false;
    m_window = std::make_unique<QDialog>(m_parent);
    // A text given by SetTitle wins over the title id; an id of 0 leaves the title empty.
    m_window->setWindowTitle(m_strTitle.isEmpty() && m_nTitleId ? LoadResourceString(m_nTitleId)
                                                                : m_strTitle);
    CDynamicHotKeys::Init(m_window.get());
    m_window->installEventFilter(this);
    const CChildRefreshGuard guard(m_window.get(), *this);
    OnInitDialog();
    return true;
}

bool CKavrelPropertySheet::Create()
{
    return build();
}

// Returns −1 without pages or when none is active after building. A sheet that is run again keeps
// its window and its current page.
int CKavrelPropertySheet::DoModal()
{
    if (!build())
        return -1;
    if (!GetActivePage())
        return -1;
    m_bEnding = false;
    const int answer = m_window->exec();
    // A sheet that something else ended, as `QDialog::reject` does, was cancelled: only the
    // sheet's own ending gives its answer.
    return m_bEnding ? answer : IDCANCEL;
}

bool CKavrelPropertySheet::OnInitDialog()
{
    QDialog* sheet = m_window.get();
    if (GetEnvironment() && GetEnvironment()->IsRTL())
        sheet->setLayoutDirection(Qt::RightToLeft);

    const QSize pages = pageSize();
    m_stack = new QStackedWidget(sheet);
    m_stack->setObjectName(u"pages"_qs);
    if (m_bWizard) {
        sheet->resize(pages.width(), kWizardPageTop + pages.height() + kWizardBottomBand);
        m_stack->setGeometry(0, kWizardPageTop, pages.width(), pages.height());
    } else {
        createTabRow();
        // The growth is subtracted because the next statement adds it to the width again; the row
        // still ends up at least as wide as its stock bar.
        const int bodyWidth = std::max(pages.width(), stockTabBarWidth() - kTabGrowRight);
        const QRect tabs(kTabMargin, kTabMargin + kTabGrowTop,
                         bodyWidth + 2 * kTabMargin + kTabGrowRight,
                         kTabRowHeight + pages.height() + kTabMargin + kTabGrowBottom);
        // For 300×200 pages and no stock bar, the tab row lies at (7, 33) and measures 320×285,
        // which makes the sheet 334×373.
        sheet->resize(rightEdge(tabs) + kTabMargin, bottomEdge(tabs) + kSettingsBottomBand);
        if (m_tabWidget) {
            m_tabWidget->setGeometry(tabs);
            QRect body(QPoint(0, 0), tabs.size());
            m_tabCtrl.AdjustRect(false, body);
            // Only the left edge comes from AdjustRect; the top is the fixed height of one row,
            // and further rows are added by makeRoomForTabRows.
            m_stack->setGeometry(body.translated(tabs.topLeft()).left(), tabs.top() + kTabRowHeight,
                                 pages.width(), pages.height());
        } else {
            m_stack->setGeometry(tabs.left() + kTabMargin, tabs.top() + kTabRowHeight,
                                 pages.width(), pages.height());
        }
    }
    // The stack was made before the tab row, its sibling, and would otherwise lie beneath it.
    m_stack->raise();

    createButtons();
    m_frameSkin.SetMenuBarVisible(m_bWizard ? 1 : 0);
    m_frameCtrl.SetSkin(&m_frameSkin);
    const ostrel::CAPTIONAPPICONDATA icon{this, ThemeLibrary(), CKavrelDialog::kCaptionIconId};
    m_frameCtrl.SubclassWindow(sheet, sheet, &icon, CKavrelDialog::kDefaultCaptionFlags);
    if (m_bWizard)
        createWizardHeader();
    // Has to follow the creation of the buttons and the header, which it is to find among the
    // sheet's children, and to precede the counting of tab rows, which depends on the fonts.
    ConvertControls(sheet);
    if (!m_bWizard)
        makeRoomForTabRows();

    // An index of −1, when nobody chose a page, becomes the first page.
    showPage(std::max(m_nActive, 0), +1);
    // A position that was set explicitly is kept; only an unplaced sheet goes over its owner. Both
    // kinds are then pulled into the work area.
    if (!sheet->testAttribute(Qt::WA_Moved))
        PlaceOverOwner(*sheet);
    KeepInsideWorkArea();
    return true;
}

void CKavrelPropertySheet::createButtons()
{
    QWidget* sheet = m_window.get();
    const auto connect = [this](QPushButton* button, int id) {
        QObject::connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
    };
    if (m_bWizard) {
        m_backButton = makeButton(sheet, kBack);
        m_nextButton = makeButton(sheet, kNext);
        m_finishButton = makeButton(sheet, kFinish);
        // Finish starts hidden, and SetWizardButtons later shows either it or Next.
        m_finishButton->hide();
        connect(m_backButton, kBack);
        connect(m_nextButton, kNext);
        connect(m_finishButton, kFinish);
    } else {
        connect(makeButton(sheet, kOk), kOk);
    }
    connect(makeButton(sheet, kCancel), kCancel);
    connect(makeButton(sheet, kHelp), kHelp);
}

void CKavrelPropertySheet::createWizardHeader()
{
    QWidget* sheet = m_window.get();
    const int width = sheet->width();
    // QRect built from two points includes both, hence the − 1. For a sheet 500 wide the bar
    // covers x 372 to 479 and y 44 to 53, and the caption above it y 33 to 42.
    const QRect bar(QPoint(width - kStepBarLeftFromRight, kStepBarTop),
                    QPoint(width - kStepBarRightFromRight - 1, kStepBarBottom - 1));
    m_stepProgress = m_stepBar.Create(sheet, bar, kStepProgressId, kVisible);
    if (!m_stepProgress)
        return;
    // The bar sizes itself to its pictures when it is made; in the header it spans the place
    // kept for it, so that it ends at the header's right margin.
    ostrel::placeChild(m_stepProgress, bar);
    m_stepBar.SetNumberOfSteps(m_nStepCount);
    // The first step is taken here, for the page the wizard opens with; later ones come from
    // StepForward and StepBack.
    m_stepBar.NextStep();

    auto* caption = new QLabel(sheet);
    ostrel::setControlId(caption, kStepCaptionId);
    ostrel::setWindowStyle(caption, kVisible | kCentred);
    ostrel::placeChild(caption, bar.translated(0, -(bar.height() + 1)));
    caption->setAlignment(Qt::AlignCenter);
    m_stepCaption = caption;
    m_stepCaptionSkin.SubclassWindow(caption);
    if (const QFont* font = GetFontObject(kStepCaptionFont))
        caption->setFont(*font);
    m_stepCaptionSkin.SetTextColor(GetTextColour(kStepCaptionFont));
    m_stepCaptionSkin.SetTextAlignment(ostrel::CZeltStaticCtrl::SS_CENTER);
    caption->show();
    UpdateStepCaption();
}

void CKavrelPropertySheet::createTabRow()
{
    QWidget* sheet = m_window.get();
    ostrel::CZeltTabSkinDef definition;
    std::copy(std::begin(kTabPieces), std::end(kTabPieces), definition.m_nBitmapIds.begin());
    definition.m_clrText = GetThemeColour(kTabTextColour);
    definition.m_Font = QGuiApplication::font();
    definition.m_clrSelectedText = GetThemeColour(kSelectedTabTextColour);
    definition.m_SelectedFont = QGuiApplication::font();
    m_tabSkin.SetSkinDef(definition);
    m_tabSkin.Load();
    m_tabWidget = m_tabCtrl.Create(sheet, QRect(0, 0, 100, 100), kTabRowId,
                                   kVisible | ostrel::CZeltTabCtrl::TCS_MULTILINE);
    if (!m_tabWidget)
        return;
    m_tabCtrl.SetSkin(&m_tabSkin);
    for (int i = 0; i < GetPageCount(); ++i)
        m_tabCtrl.InsertItem(i, GetPage(i)->GetCaption());
    if (QTabWidget* tabs = m_tabCtrl.tabWidget()) {
        // Connected after the tabs are in, since QTabWidget also reports a change when its first
        // tab is inserted, before any page can be shown.
        QObject::connect(tabs, &QTabWidget::currentChanged, this,
                         [this](int index) { onTabChosen(index); });
    }
}

int CKavrelPropertySheet::stockTabBarWidth() const
{
    // A skinned tab row has no bar of its own: it puts its tabs on further rows instead.
    const QTabWidget* tabs = m_tabCtrl.tabWidget();
    if (!tabs || tabs->tabBar()->isHidden())
        return 0;
    return tabs->tabBar()->sizeHint().width();
}

/// The rows are known once the controls have their fonts: the pages and the buttons move down by
/// the rows after the first, and the sheet grows by as much.
void CKavrelPropertySheet::makeRoomForTabRows()
{
    const int extra = extraTabRowsHeight();
    if (extra <= 0 || !m_tabWidget)
        return;
    QWidget* sheet = m_window.get();
    const int rowTop = m_tabWidget->y();
    // Moves direct children that start below the top of the tab row, which includes the page
    // stack; pages inside it move along. Child windows of their own are left alone.
    for (QWidget* child : sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_tabWidget && child->y() > rowTop && !child->isWindow())
            child->move(child->x(), child->y() + extra);
    }
    m_tabWidget->resize(m_tabWidget->width(), m_tabWidget->height() + extra);
    sheet->resize(sheet->width(), sheet->height() + extra);
}

int CKavrelPropertySheet::extraTabRowsHeight() const
{
    // A hidden tab row has not laid itself out at its width yet: it does so when shown.
    if (!m_tabWidget)
        return 0;
    QStringList captions;
    for (int i = 0; i < m_tabCtrl.GetItemCount(); ++i) {
        QString caption;
        m_tabCtrl.GetItem(i, caption);
        captions << caption;
    }
    // A copy of the layout is computed at the real width, so the control's own layout stays
    // untouched. Three rows of 24 pixels give 48 extra; up to one row gives 0.
    ostrel::CZeltTabLayout rows = m_tabCtrl.layout();
    rows.Layout(captions, m_tabWidget->font(), m_tabWidget->width(), m_tabCtrl.GetCurSel());
    if (rows.GetRowCount() < 2)
        return 0;
    return (rows.GetRowCount() - 1) * rows.GetItemRect(0).height();
}

void CKavrelPropertySheet::placePage(CKavrelPropertyPage* page)
{
    if (!page->window())
        page->Create(m_stack);
    QWidget* window = page->window();
    if (!window)
        return;
    if (m_stack->indexOf(window) == -1)
        m_stack->addWidget(window);
}

// Shows the page at the index, or in a wizard the next one in the given direction that accepts: if
// page 2 refuses on the way from 1, page 3 is tried. False means that no page accepted, the index
// ran out of range or a window could not be made.
bool CKavrelPropertySheet::showPage(int index, int direction)
{
    for (; GetPage(index); index += direction ? direction : 1) {
        CKavrelPropertyPage* page = GetPage(index);
        // Comes before Create, because the page's OnInitDialog already posts its wizard buttons to
        // the sheet.
        page->SetSheet(this);
        placePage(page);
        if (!page->window())
            return false;
        m_stack->setCurrentWidget(page->window());
        const int previous = m_nActive;
        // Set before OnSetActive, which updates the step caption from this index; a refusal puts
        // the old one back.
        m_nActive = index;
        if (page->OnSetActive()) {
            SelectTab(index);
            return true;
        }
        m_nActive = previous;
        if (!m_bWizard)
            return false;
    }
    return false;
}

void CKavrelPropertySheet::hideActivePage()
{
    m_nActive = -1;
}

void CKavrelPropertySheet::SelectTab(int index)
{
    if (m_bWizard || !m_tabWidget)
        return;
    // The flag marks the change as the sheet's own, so onTabChosen does not start another page
    // change.
    m_bSelectingTab = true;
    m_tabCtrl.SetCurSel(index);
    m_bSelectingTab = false;
}

int CKavrelPropertySheet::GetSelectedTab() const
{
    if (m_bWizard || !m_tabWidget)
        return -1;
    return m_tabCtrl.GetCurSel();
}

// The tab control has already moved to the new tab when this runs. If the old page refuses to be
// left or the new one to be shown, the old tab has to be selected again.
void CKavrelPropertySheet::onTabChosen(int index)
{
    if (m_bSelectingTab || index == m_nActive || !GetPage(index))
        return;
    const int active = m_nActive;
    if (CKavrelPropertyPage* page = GetActivePage(); page && !page->OnKillActive()) {
        SelectTab(active);
        return;
    }
    if (!showPage(index, 0))
        SelectTab(active);
}

int CKavrelPropertySheet::indexOfPageId(int pageId) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (int(GetPage(i)->GetPageId()) == pageId)
            return i;
    }
    return -1;
}

// The common way in for clicks, skinned commands, keys and pages. Ids without a case are ignored.
void CKavrelPropertySheet::PressButton(int id)
{
    switch (id) {
    case kBack:
        onBack();
        break;
    case kNext:
        onNext();
        break;
    case kFinish:
        onFinish();
        break;
    case kOk:
        onOk();
        break;
    case kCancel:
        onCancel();
        break;
    case kHelp:
        OnHelp();
        break;
    default:
        break;
    }
}

bool CKavrelPropertySheet::PressDefaultButton()
{
    // Finish comes first, but only a visible, enabled button counts, so Return means Next on pages
    // where Finish is hidden. If none qualifies, the key is left to the caller.
    const std::vector<int> candidates =
        m_bWizard ? std::vector<int>{kFinish, kNext} : std::vector<int>{kOk};
    for (int id : candidates) {
        const QWidget* button = ostrel::dialogItem(m_window.get(), std::uint32_t(id));
        if (button && button->isVisibleTo(m_window.get()) && button->isEnabled()) {
            PressButton(id);
            return true;
        }
    }
    return false;
}

void CKavrelPropertySheet::onNext()
{
    moveWizard(+1);
}

void CKavrelPropertySheet::onBack()
{
    moveWizard(-1);
}

void CKavrelPropertySheet::moveWizard(int direction)
{
    CKavrelPropertyPage* page = GetActivePage();
    if (!page)
        return;
    // The page decides first, as its own step moves the step bar; leaving may still be refused.
    const int stepBefore = GetCurrentStep();
    const int answer = direction > 0 ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == kWizardStay)
        return;
    if (!page->OnKillActive()) {
        if (GetCurrentStep() != stepBefore)
            direction > 0 ? StepBack() : StepForward();
        return;
    }
    // A page id is looked up among the pages; one that is not found gives −1, for which showPage
    // shows nothing.
    const int target = answer == kWizardDefault ? m_nActive + direction : indexOfPageId(answer);
    if (!showPage(target, direction))
        page->OnSetActive();
}

void CKavrelPropertySheet::onFinish()
{
    CKavrelPropertyPage* page = GetActivePage();
    // The page's values are taken before OnWizardFinish, so that it can work with the current
    // ones.
    if (!page || !page->OnKillActive() || !page->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

void CKavrelPropertySheet::onOk()
{
    CKavrelPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    // Pages that were never opened are skipped. When one refuses, those before it have already
    // been applied and stay so; the sheet remains open and turns to the refusing page.
    for (int i = 0; i < GetPageCount(); ++i) {
        CKavrelPropertyPage* page = GetPage(i);
        if (page->window() && !page->OnApply()) {
            SetActivePage(i);
            return;
        }
    }
    EndDialog(IDOK);
}

void CKavrelPropertySheet::onCancel()
{
    // Two passes: every page is asked before the first is cancelled, so a refusal by the last one
    // leaves the others untouched. Neither call may add or remove pages, which would invalidate
    // the loop over m_pages.
    for (CKavrelPropertyPage* page : m_pages) {
        if (page->window() && !page->OnQueryCancel())
            return;
    }
    for (CKavrelPropertyPage* page : m_pages) {
        if (page->window())
            page->OnCancel();
    }
    EndDialog(IDCANCEL);
}

void CKavrelPropertySheet::EndDialog(int result)
{
    if (!m_window)
        return;
    // Set before done(), as DoModal gives the answer only when it is set, and eventFilter turns a
    // Close event into Cancel as long as it is not.
    m_bEnding = true;
    m_window->done(result);
}

QWidget* CKavrelPropertySheet::GetDlgItem(std::uint32_t id) const
{
    return ostrel::dialogItem(m_window.get(), id);
}

void CKavrelPropertySheet::SetWizardButtons(std::uint32_t flags)
{
    if (!m_bWizard || !m_window)
        return;
    // Noted before the buttons change, because Qt moves the focus away as soon as the focused
    // button is disabled or hidden.
    if (QWidget* focused = QApplication::focusWidget(); isWizardButton(focused))
        m_buttonLosingFocus = focused;
    // Back | Next (3) enables both and hides Finish; Finish (4) puts Finish in the place of Next
    // and greys Back; 0 greys Back and leaves a greyed Next.
    const bool finish = flags & PSWIZB_FINISH;
    if (m_backButton)
        m_backButton->setEnabled(flags & PSWIZB_BACK);
    if (m_nextButton) {
        m_nextButton->setVisible(!finish);
        m_nextButton->setEnabled(flags & PSWIZB_NEXT);
    }
    if (m_finishButton) {
        m_finishButton->setVisible(finish);
        m_finishButton->setEnabled(finish);
    }
    passOnWizardFocus();
}

bool CKavrelPropertySheet::isWizardButton(const QWidget* widget) const
{
    return widget && (widget == m_backButton || widget == m_nextButton || widget == m_finishButton);
}

/// A wizard button that is greyed or hidden while it has the focus gives it up to the next
/// button in line, which is Cancel: an Enter meant for Next would then end the wizard. The focus
/// goes back to that button once it can be pressed again, or on to Finish or Next, unless the
/// user has put it somewhere in the page meanwhile.
void CKavrelPropertySheet::passOnWizardFocus()
{
    if (!m_buttonLosingFocus)
        return;
    QWidget* focused = QApplication::focusWidget();
    const auto usable = [this](const QWidget* button) {
        return button && button->isEnabled() && button->isVisibleTo(m_window.get());
    };
    if (focused == m_buttonLosingFocus && usable(focused)) {
        m_buttonLosingFocus = nullptr;
        return;
    }
    // Focus on one of the sheet's own buttons, such as Cancel, is taken as having been pushed
    // there by Qt; focus on anything else is the user's choice and ends the matter.
    const bool onSheetButton = focused && focused->parentWidget() == m_window.get()
                               && isSheetButton(int(ostrel::controlId(focused)));
    if (focused && !onSheetButton) {
        m_buttonLosingFocus = nullptr;
        return;
    }
    // If none is usable yet, the button stays remembered for the next call. For example, flags 0
    // grey a focused Next and the focus slips to Cancel; when flags 3 follow, Next is usable again
    // and gets it back.
    for (QWidget* button : {m_buttonLosingFocus.data(), static_cast<QWidget*>(m_finishButton),
                            static_cast<QWidget*>(m_nextButton)}) {
        if (usable(button)) {
            button->setFocus();
            m_buttonLosingFocus = nullptr;
            return;
        }
    }
}

// May be called before the window exists: createWizardHeader reads the stored count, and there is
// no bar to repaint until then.
void CKavrelPropertySheet::SetStepCount(int count)
{
    m_nStepCount = count;
    m_stepBar.SetNumberOfSteps(count);
    if (m_stepProgress)
        m_stepProgress->update();
}

void CKavrelPropertySheet::StepForward()
{
    m_stepBar.NextStep();
    if (m_stepProgress)
        m_stepProgress->update();
}

void CKavrelPropertySheet::StepBack()
{
    m_stepBar.PreviousStep();
    if (m_stepProgress)
        m_stepProgress->update();
}

QString CKavrelPropertySheet::UpdateStepCaption()
{
    if (!m_bWizard)
        return {};
    // The index counts from 0 and the caption from 1: index 1 of 5 steps inserts 2 and 5. Pages
    // that were skipped still count.
    const QString text = platform::formatMessage(LoadResourceString(kStepCaptionString),
                                                 m_nActive + 1, m_nStepCount);
    SetControlText(kStepCaptionId, text);
    return text;
}

// Checks the four sides in turn and shifts the sheet only when both corners of a side lie outside,
// so one that hangs over partly may stay. In a work area of 1000×800 at the origin, a 400×300
// sheet at (100, 700) has its bottom edge at 1000 and moves up by 201, to 499.
bool CKavrelPropertySheet::PlaceInsideWorkArea(QRect& sheet, const QRect& work)
{
    bool moved = false;
    const auto bottomLeft = [&] { return QPoint(sheet.left(), bottomEdge(sheet)); };
    const auto bottomRight = [&] { return QPoint(rightEdge(sheet), bottomEdge(sheet)); };
    const auto topLeft = [&] { return sheet.topLeft(); };
    const auto topRight = [&] { return QPoint(rightEdge(sheet), sheet.top()); };
    const auto neither = [&](QPoint a, QPoint b) { return !inside(work, a) && !inside(work, b); };

    if (neither(bottomLeft(), bottomRight())) {
        sheet.translate(0, -(std::abs(bottomEdge(sheet) - bottomEdge(work)) + 1));
        moved = true;
    }
    // Checked after the bottom, so for a sheet taller than the area the top wins: with height 900
    // at y 0 it first goes to −101 and then to 1, which keeps the caption in reach.
    if (neither(topLeft(), topRight())) {
        sheet.translate(0, std::abs(sheet.top() - work.top()) + 1);
        moved = true;
    }
    if (neither(topLeft(), bottomLeft())) {
        sheet.translate(std::abs(sheet.left() - work.left()) + 1, 0);
        moved = true;
    }
    if (neither(topRight(), bottomRight())) {
        sheet.translate(-(std::abs(rightEdge(sheet) - rightEdge(work)) + 1), 0);
        moved = true;
    }
    return moved;
}

bool CKavrelPropertySheet::KeepInsideWorkArea()
{
    if (!m_window)
        return false;
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The frame is included, which suits move(), as that also places a window by its frame.
    QRect sheet = m_window->frameGeometry();
    if (!PlaceInsideWorkArea(sheet, screen->availableGeometry()))
        return false;
    m_window->move(sheet.topLeft());
    return true;
}

bool CKavrelPropertySheet::OnHelp()
{
    // Without an active page nothing opens, yet the request still counts as handled.
    if (CKavrelPropertyPage* page = GetActivePage())
        ShowHelp(page->GetPageId() - CKavrelDialog::kHelpIdBase, kHelpTopic, m_window.get());
    return true;
}

void CKavrelPropertySheet::OnTimer(int id)
{
    if (KeepsChildLayout() && id == m_nTimerId)
        Capture(m_window.get());
}

void CKavrelPropertySheet::OnSettingChange(std::uint32_t flag, const QString& section)
{
    if (KeepsChildLayout() && flag == kDesktopSetting && section == u"Desktop")
        Restore(m_window.get());
}

bool CKavrelPropertySheet::onMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case ostrel::WM_COMMAND: {
        // A skinned button tells its window of a click by this command, as a system button does.
        const int id = int(message->wParam() & 0xFFFF);
        if (!isSheetButton(id))
            return false;
        PressButton(id);
        return true;
    }
    case kSettingChange: {
        const auto* section =
            ostrel::parameterPointer<const QString>(std::uint64_t(message->lParam()));
        // The pointer may be null; the section is then empty and OnSettingChange does nothing.
        OnSettingChange(std::uint32_t(message->wParam()), section ? *section : QString());
        return true;
    }
    case kHelpMessage:
        return OnHelp();
    default:
        return false;
    }
}

bool CKavrelPropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get())
        return false;
    switch (event->type()) {
    case QEvent::Timer: {
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const bool snapshot = id == m_nTimerId;
        OnTimer(id);
        // Only the layout timer is consumed; other timers of the dialog go on to Qt.
        return snapshot;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1)
            return OnHelp();
        // QDialog would reject itself on Escape; going through Cancel lets the pages refuse and
        // close their children first.
        if (key->key() == Qt::Key_Escape) {
            PressButton(kCancel);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && PressDefaultButton())
            return true;
        if (key->modifiers() & Qt::AltModifier && !key->text().isEmpty())
            return HandleSysChar(key->text().front()) != 0;
        return false;
    }
    case QEvent::Close:
        if (!m_bEnding) {
            // Closing by the window's frame is turned into Cancel. The event is ignored because
            // the sheet ends through EndDialog, and only if every page agrees.
            event->ignore();
            PressButton(kCancel);
            return true;
        }
        return false;
    default:
        break;
    }
    if (event->type() == platform::MessageEvent::eventType())
        return onMessage(static_cast<platform::MessageEvent*>(event));
    return false;
}

} // namespace syncdialogs
