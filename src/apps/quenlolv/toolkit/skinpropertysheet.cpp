/*
 * Runs a tabbed sheet over pages that belong to the caller. OnInitDialog creates the tab bar,
 * makes and measures the pages, sizes the sheet to the largest, and then places the buttons and
 * opens the start page. After that a tab change runs in two halves: LeaveTab asks the old page
 * before the tab bar moves, and EnterTab shows the new page afterwards. m_currentPage, an index
 * into m_pages, tells keyboard handling and focus which page is active. OK validates pages before
 * it applies them.
 */
#include "quenlolv/toolkit/skinpropertysheet.h"

#include "quenlolv/toolkit/skinmessagebox.h"

#include "syncdialogs/base/dialogenvironment.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/resourcemodule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariantAnimation>

namespace quenlolv {
namespace {

constexpr std::uint32_t kWarningIcon = 0x30;
constexpr std::uint32_t kInformationIcon = 0x40;

// The fallback stands in when there is no language library, when the id has no string and when the
// string is empty.
QString stringOr(std::uint32_t id, const char* fallback)
{
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    const QString text = language ? language->string(id).value_or(QString()) : QString();
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

/// The widgets inside the page that take the focus by Tab, in their order.
QList<QWidget*> tabStops(QWidget* page)
{
    QList<QWidget*> stops;
    // Qt's focus chain is a ring through the whole window, so it also passes the sheet's own
    // buttons. The walk ends when it is back at the page, and the ancestor test keeps only widgets
    // inside it.
    for (QWidget* widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (page->isAncestorOf(widget) && widget->isVisibleTo(page) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    }
    return stops;
}

} // namespace

// The largest page width and the largest page height, which may come from two different pages.
struct CSkinPropertySheet::Extent
{
    int width = 0;
    int height = 0;
};

CSkinPropertySheet::CSkinPropertySheet(const QString& caption, QWidget* parent)
    : CSkinDlgEx(0, parent)
    , m_caption(caption)
{}

CSkinPropertySheet::~CSkinPropertySheet()
{
    // The pages are the caller's: they leave before the sheet's window goes.
    for (CSkinPropertyPage* page : m_pages) {
        // Qt deletes child widgets together with their parent, so a page left attached would be
        // destroyed although the caller owns it. A page with another parent, or none, is left as
        // it is.
        if (page && page->parentWidget() == this)
            page->setParent(nullptr);
    }
}

int CSkinPropertySheet::DoModal()
{
    // The constructor gives the base template id 0, so the template has to be supplied here before
    // the base runs the dialog.
    SetTemplate(InMemoryTemplate());
    return CSkinDlg::DoModal();
}

CSkinButton& CSkinPropertySheet::button(std::uint32_t id)
{
    // An id other than IDOK and IDCANCEL yields the Help button.
    return id == IDOK ? m_ok : id == IDCANCEL ? m_cancel : m_help;
}

void CSkinPropertySheet::SkinSheetButton(CSkinButton*) {}

// The order of the steps matters: the pages are placed by the tab header's height, the sheet is
// sized from the pages, and the buttons are placed from the sheet's final size.
bool CSkinPropertySheet::OnInitDialog()
{
    const bool skinned = IsSkinned();
    if (!skinned) {
        setWindowTitle(m_caption);
        if (!m_icon.isNull())
            setWindowIcon(m_icon);
    }
    const CPNGImage& caption = m_frame[kCaptionActive];
    // A skinned sheet paints its caption inside the client area, so the tab control starts below
    // the caption and the top edge. Otherwise it starts at 0.
    const int top =
        skinned && !caption.IsNull() ? caption.GetHeight() + m_frame[kTop].GetHeight() : 0;
    createTabControl(top);
    const int header = m_tab.HeaderHeight();
    const Extent largest = placePages(m_tab.geometry(), header);
    sizeSheet(largest, header);
    placeButtons();
    labelButtons();
    openStartPage();

    // The sheet binds its own hot-key table, so that its buttons get letters too.
    Init(this);
    SetResourceInstance(syncdialogs::LanguageLibrary());
    Localise();
    AssignHotKeys(0);
    CSkinDlg::OnInitDialog();
    if (CSkinPropertyPage* page = GetActivePage())
        page->setFocus();
    return false;
}

void CSkinPropertySheet::createTabControl(int top)
{
    const QColor buttonFace = palette().button().color();
    // COLORREF keeps red in the lowest byte and blue in the third: red 0x10, green 0x20 and blue
    // 0x30 become 0x302010.
    const ostrel::COLORREF colour = IsClassicLook()
                                        ? ostrel::COLORREF(buttonFace.red())
                                              | ostrel::COLORREF(buttonFace.green()) << 8
                                              | ostrel::COLORREF(buttonFace.blue()) << 16
                                        : kTabColour;
    // The tab control is a member and also a Qt child. Members are destroyed before the QWidget
    // base, so it has left the child list by the time the base deletes its children.
    m_tab.setParent(this);
    ostrel::setControlId(&m_tab, kTabId);
    const QRect client(0, top, width(), height() - kMargin - top);
    m_tab.setGeometry(client.adjusted(kMargin, kMargin, -kMargin, -kMargin));
    m_tab.setFont(font());
    m_tab.m_backgroundColour =
        m_tab.m_pictures[CSkinTabCtrl::kSelectedLeft].IsNull() ? colour : m_skinnedTabColour;
    m_tab.show();
}

CSkinPropertySheet::Extent CSkinPropertySheet::placePages(const QRect& tabArea, int header)
{
    Extent largest;
    // Adding the first tab makes it current, which would announce a page change before a page has
    // been opened.
    const QSignalBlocker quiet(&m_tab);
    for (CSkinPropertyPage* page : m_pages) {
        m_tab.addTab(page->title());
        page->Create(this);
        page->move(tabArea.left() + 2, tabArea.top() + header + 2);
        page->SetBackgroundColour(m_tab.m_backgroundColour);
        page->hide();
        // Width and height are compared separately: pages of 300 × 200 and 250 × 260 give 300 ×
        // 260.
        largest.width = std::max(largest.width, page->width());
        largest.height = std::max(largest.height, page->height());
    }
    return largest;
}

void CSkinPropertySheet::sizeSheet(const Extent& pages, int header)
{
    for (CSkinPropertyPage* page : m_pages)
        page->resize(pages.width, pages.height);
    QSize extra(2 * kMargin, 5 * kMargin);
    const int topEdge = m_frame[kTop].GetHeight();
    const int caption = m_frame[kCaptionActive].GetHeight();
    const int bottomEdge = m_frame[kBottom].GetHeight();
    const bool framed =
        !m_frame[kTop].IsNull() && !m_frame[kCaptionActive].IsNull() && !m_frame[kBottom].IsNull();
    // The frame heights count only if top, caption and bottom pictures are all there. Without
    // them, pages of 300 × 260 under a header of 22 give a sheet of 300 + 6 + 40 = 346 by 260 + 6
    // + 100 + 22 = 388.
    if (IsSkinned() && framed)
        extra = QSize(2 * kMargin, topEdge + caption + bottomEdge + 3 * kMargin);
    m_tab.resize(pages.width + 6, pages.height + kMargin + 6);
    // QWidget::resize does not go below the minimum size, so an earlier minimum is lifted first.
    setMinimumSize(0, 0);
    resize(pages.width + 6 + extra.width(), pages.height + 6 + extra.height() + header);
    SetSavedPosition(QPoint(-1, -1));
}

void CSkinPropertySheet::placeButtons()
{
    const bool skinned = IsSkinned();
    const bool reserves = skinned && !m_frame[kBottom].IsNull() && !m_frame[kRight].IsNull();
    const int bottom = reserves ? m_frame[kBottom].GetHeight() : 0;
    const int side = reserves ? m_frame[kRight].GetWidth() : kGap;
    const int top = height() - bottom - kButtonHeight - kGap;
    int x = width() - kButtonWidth - side - kGap;
    // The buttons are laid out from right to left, which leaves OK leftmost. In a plain sheet 346
    // wide, Help starts at 346 - 100 - 5 - 5 = 236, Cancel at 131 and OK at 26.
    for (CSkinButton* button : {&m_help, &m_cancel, &m_ok}) {
        button->setParent(this);
        button->setGeometry(x, top, kButtonWidth, kButtonHeight);
        button->m_ownerDrawn = skinned;
        button->setFont(font());
        button->show();
        x -= kButtonWidth + kGap;
    }
    m_help.SetSkinned(m_skinned);
    DoDataExchange();
    ForwardCommand(&m_ok, IDOK);
    ForwardCommand(&m_cancel, IDCANCEL);
    ForwardCommand(&m_help, kHelpId);
}

void CSkinPropertySheet::labelButtons()
{
    // In a skinned sheet the button texts are left to SkinSheetButton, and the string resources
    // are not read.
    if (IsSkinned()) {
        for (CSkinButton* button : {&m_help, &m_cancel, &m_ok})
            SkinSheetButton(button);
        return;
    }
    m_ok.setText(stringOr(IDOK, "OK"));
    m_help.setText(stringOr(kHelpId, "Help"));
    m_cancel.setText(stringOr(IDCANCEL, "Cancel"));
}

void CSkinPropertySheet::openStartPage()
{
    // With no pages the index becomes -1, for which GetActivePage answers null.
    if (m_pages.empty()) {
        m_currentPage = -1;
        return;
    }
    if (m_currentPage < 0 || m_currentPage >= int(m_pages.size()))
        m_currentPage = 0;
    {
        const QSignalBlocker quiet(&m_tab);
        m_tab.setCurrentIndex(m_currentPage);
    }
    CSkinPropertyPage* page = m_pages[std::size_t(m_currentPage)];
    page->show();
    page->OnSetActive();
    // Only now do tab changes reach the pages.
    m_tab.selectionChanging = [this] { return LeaveTab(); };
    connect(&m_tab, &QTabBar::currentChanged, this, [this](int index) { EnterTab(index); });
}

void CSkinPropertySheet::DoDataExchange()
{
    CSkinDlg::DoDataExchange();
    ostrel::setControlId(&m_help, kHelpId);
    ostrel::setControlId(&m_cancel, IDCANCEL);
    ostrel::setControlId(&m_ok, IDOK);
}

CSkinPropertyPage* CSkinPropertySheet::GetActivePage() const
{
    if (m_currentPage < 0 || m_currentPage >= int(m_pages.size()))
        return nullptr;
    return m_pages[std::size_t(m_currentPage)];
}

// Runs while the tab bar still stands on the old tab, and so takes the page from the bar and not
// from m_currentPage. False makes the tab bar drop the click or key; true means the old page is
// hidden or rolling away.
bool CSkinPropertySheet::LeaveTab()
{
    const int selected = m_tab.currentIndex();
    CSkinPropertyPage* page =
        selected >= 0 && selected < int(m_pages.size()) ? m_pages[std::size_t(selected)] : nullptr;
    if (!page || !page->OnKillActive())
        return false;
    if (m_animate)
        roll(page, false);
    else
        page->hide();
    return true;
}

// Runs once the tab bar stands on the new tab. m_currentPage follows only after the page has
// agreed in OnSetActive.
void CSkinPropertySheet::EnterTab(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return;
    CSkinPropertyPage* page = m_pages[std::size_t(index)];
    if (!page->OnSetActive())
        return;
    m_currentPage = index;
    if (m_animate)
        roll(page, true);
    else
        page->show();
    page->setFocus();
}

void CSkinPropertySheet::roll(QWidget* page, bool in)
{
    // The page is uncovered from its top-left corner, or covered back towards it.
    page->show();
    // The page is the animation's parent and the context of both connections, so the callbacks
    // cannot outlive it.
    auto* animation = new QVariantAnimation(page);
    animation->setDuration(kAnimationMilliseconds);
    animation->setStartValue(in ? 0.0 : 1.0);
    animation->setEndValue(in ? 1.0 : 0.0);
    connect(animation, &QVariantAnimation::valueChanged, page, [page](const QVariant& value) {
        const double share = value.toDouble();
        // At a share of 0.5 a page of 300 × 260 shows its first 150 × 130 pixels. The lower limit
        // of 1 keeps the region from being empty.
        page->setMask(QRegion(0, 0, std::max(1, int(page->width() * share)),
                              std::max(1, int(page->height() * share))));
    });
    connect(animation, &QVariantAnimation::finished, page, [page, in] {
        page->clearMask();
        // A page that rolls out has to stay visible until the end, so it is hidden here and not in
        // LeaveTab.
        if (!in)
            page->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSkinPropertySheet::SelectPage(CSkinPropertyPage* page)
{
    const auto found = std::ranges::find(m_pages, page);
    if (found == m_pages.end())
        return;
    const int index = int(found - m_pages.begin());
    m_currentPage = index;
    // Setting the index from code bypasses the tab bar's own question, so the old page is left by
    // hand. LeaveTab still finds it, because the bar has not moved yet although m_currentPage
    // already holds the new index.
    LeaveTab();
    {
        // With the signal blocked, EnterTab runs once, from the call below. That call also covers
        // a page whose tab is already current, for which the bar would send no signal.
        const QSignalBlocker quiet(&m_tab);
        m_tab.setCurrentIndex(index);
    }
    EnterTab(index);
}

bool CSkinPropertySheet::OnCommand(std::uint32_t id)
{
    if (id == IDOK) {
        OnOK();
        return true;
    }
    return CSkinDlgEx::OnCommand(id);
}

void CSkinPropertySheet::OnOK()
{
    // Applying waits for a second loop, so a refusal leaves the sheet open with no page applied.
    // The first page with a non-zero verdict is brought to the front, so that its message appears
    // over the page it concerns.
    for (CSkinPropertyPage* page : m_pages) {
        QString message;
        const std::int32_t verdict = page->ValidatePage(message);
        if (verdict == 0)
            continue;
        SelectPage(page);
        if (!message.isEmpty())
            SkinMessageBox(message, page->title(), verdict < 0 ? kWarningIcon : kInformationIcon);
        if (verdict < 0)
            return;
        break;
    }
    for (CSkinPropertyPage* page : m_pages) {
        page->OnApply();
        page->OnOK();
    }
    done(IDOK);
}

// Keeps Tab inside the active page and wraps at both ends. With three stops, Tab on the last gives
// (2 + 1) % 3 = 0 and Shift+Tab on the first gives (0 + 2) % 3 = 2. If the focus is outside the
// page, Tab enters at the first stop and Shift+Tab at the last.
bool CSkinPropertySheet::focusNextPrevChild(bool next)
{
    CSkinPropertyPage* page = GetActivePage();
    if (!page)
        return CSkinDlgEx::focusNextPrevChild(next);
    const QList<QWidget*> stops = tabStops(page);
    // True reports the key as handled, so the focus stays where it is.
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CSkinPropertySheet::keyPressEvent(QKeyEvent* event)
{
    // The active page has a hot-key table of its own and is asked first; a key it does not answer
    // goes on to the sheet.
    if (CSkinPropertyPage* page = GetActivePage(); page && AnswerSysChar(*page, event))
        return;
    CSkinDlgEx::keyPressEvent(event);
}

} // namespace quenlolv
