/*
 * Attaches to a QTabWidget and, while the skin is valid, hides its tab bar, paints the control
 * from a back buffer and places the page stack itself. applyLook and restoreStockLook switch
 * between the two looks, and m_skinned records which one holds. Tab texts, pages and selection
 * live in the tab widget; relayout copies what it needs into m_layout, whose rectangles serve hit
 * testing, painting and page placement. A change that moves the strip's bottom therefore needs
 * relayout before placePages. Image index, caller bytes and state bits ride in the tab bar's tab
 * data.
 */
#include "ostrel/controls/tabctrl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVariantMap>

#include <utility>

namespace ostrel {

namespace {

/// The body's pages lie this far inside its frame.
constexpr int kBodyInset = 4;
constexpr int kMinTabWidth = 50;
constexpr int kTabHeight = 24;

/// Swaps the red and blue bytes: 0x00RRGGBB to a COLORREF and back.
std::uint32_t swapRedBlue(std::uint32_t colour)
{
    // 0x00112233 gives 0x00332211: 33 goes up, 22 stays and 11 comes down. The top byte is
    // dropped.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

CZeltTabCtrl::~CZeltTabCtrl()
{
    UnsubclassWindow(true);
}

QTabWidget* CZeltTabCtrl::tabWidget() const
{
    return qobject_cast<QTabWidget*>(m_hWnd.data());
}

QStackedWidget* CZeltTabCtrl::pages() const
{
    QTabWidget* tabs = tabWidget();
    // Only a direct child counts, so that a stacked widget nested inside a page is not picked up.
    return tabs ? tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* CZeltTabCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                              std::uint32_t style, std::uint32_t extendedStyle)
{
    QWidget* widget = CZeltWindow::Create(GetWndClassName(), parent, rectangle, QString(), id,
                                          style, extendedStyle);
    // Attaching is refused for a control that already has a widget, so the handle is cleared
    // first. The base class version is called directly, which keeps an item size or minimum width
    // set before Create.
    m_hWnd = nullptr;
    if (!widget || !CZeltWindowImpl::SubclassWindow(widget)) {
        delete widget;
        return nullptr;
    }
    setWindowStyle(widget, windowStyle(widget) | TCS_OWNERDRAWFIXED);
    m_layout.SetMultiLine(windowStyle(widget) & TCS_MULTILINE);
    applyLook();
    return widget;
}

QWidget* CZeltTabCtrl::Create(const QString&, QWidget*, const QRect&, const QString&, std::uint32_t,
                              std::uint32_t, std::uint32_t)
{
    return nullptr;
}

bool CZeltTabCtrl::SubclassWindow(QWidget* widget)
{
    if (!qobject_cast<QTabWidget*>(widget) || !CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(widget, windowStyle(widget) | TCS_OWNERDRAWFIXED);
    m_layout.SetMultiLine(windowStyle(widget) & TCS_MULTILINE);
    m_layout.SetMinTabWidth(kMinTabWidth);
    m_layout.SetItemSize(QSize(0, kTabHeight));
    applyLook();
    return true;
}

QWidget* CZeltTabCtrl::UnsubclassWindow(bool force)
{
    // Taken before the release, because tabWidget() reads the handle. If the release fails, the
    // look stays as it is.
    QTabWidget* tabs = tabWidget();
    QWidget* released = CZeltWindowImpl::UnsubclassWindow(force);
    if (released && tabs)
        restoreStockLook(tabs);
    return released;
}

void CZeltTabCtrl::SetSkin(CZeltTabSkin* skin)
{
    CZeltWindowImpl::SetSkin(skin);
    applyLook();
}

// Acts only when the skin's validity and m_skinned disagree, so it can be called repeatedly.
// Without the early return a second valid skin would connect currentChanged twice.
void CZeltTabCtrl::applyLook()
{
    QTabWidget* tabs = tabWidget();
    if (!tabs)
        return;
    if (!SkinIsValid()) {
        restoreStockLook(tabs);
        return;
    }
    if (m_skinned)
        return;
    m_skinned = true;
    tabs->tabBar()->hide();
    // A tab widget hands its focus to its tab bar, which is now hidden. Clearing the proxy and
    // setting a focus policy brings the arrow keys to onKeyPress.
    tabs->setFocusProxy(nullptr);
    tabs->setFocusPolicy(Qt::StrongFocus);
    if (QStackedWidget* stack = pages())
        stack->installEventFilter(this);
    // A selection made through SetCurSel or directly on the tab widget ends here. In a multi-line
    // strip the new tab's row moves next to the body, so the tabs are laid out again before the
    // repaint.
    m_selectionWatch = QObject::connect(tabs, &QTabWidget::currentChanged, this, [this] {
        relayout();
        placePages();
        m_hWnd->update();
    });
    relayout();
    placePages();
    tabs->update();
}

void CZeltTabCtrl::restoreStockLook(QTabWidget* tabs)
{
    if (!m_skinned)
        return;
    m_skinned = false;
    QObject::disconnect(m_selectionWatch);
    if (QStackedWidget* stack = pages())
        stack->removeEventFilter(this);
    tabs->setFocusProxy(tabs->tabBar());
    tabs->tabBar()->show();
    // Has the tab widget lay its bar and pages out again.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(tabs, &request);
}

void CZeltTabCtrl::relayout()
{
    QTabWidget* tabs = tabWidget();
    if (!tabs)
        return;
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    m_layout.Layout(texts, tabs->font(), tabs->width(), tabs->currentIndex());
}

// With one row 24 high the strip ends at 26, so a control of 300 by 200 has its pages at (4, 30),
// 292 wide and 166 high.
QRect CZeltTabCtrl::bodyRect() const
{
    QRect body = m_hWnd ? m_hWnd->rect() : QRect();
    body.setTop(m_layout.GetStripBottom());
    return body.adjusted(kBodyInset, kBodyInset, -kBodyInset, -kBodyInset);
}

void CZeltTabCtrl::placePages()
{
    QStackedWidget* stack = pages();
    if (!stack || m_placing)
        return;
    // setGeometry sends move and resize events that come back through eventFilter, and a minimum
    // size on the stack can keep it from matching bodyRect. The flag stops that from recursing.
    m_placing = true;
    stack->setGeometry(bodyRect());
    m_placing = false;
}

int CZeltTabCtrl::GetItemCount() const
{
    QTabWidget* tabs = tabWidget();
    return tabs ? tabs->count() : 0;
}

bool CZeltTabCtrl::GetItem(int index, QString& text) const
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    text = tabs->tabText(index);
    return true;
}

bool CZeltTabCtrl::SetItem(int index, const QString& text)
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    tabs->setTabText(index, text);
    relayout();
    DeleteBackBuffer();
    tabs->update();
    return true;
}

bool CZeltTabCtrl::GetItemRect(int index, QRect& rectangle) const
{
    if (!m_skinned) {
        QTabWidget* tabs = tabWidget();
        if (!tabs || index < 0 || index >= tabs->count())
            return false;
        rectangle = tabs->tabBar()->tabRect(index).translated(tabs->tabBar()->pos());
        return true;
    }
    rectangle = m_layout.GetItemRect(index);
    return !rectangle.isNull();
}

int CZeltTabCtrl::GetCurSel() const
{
    QTabWidget* tabs = tabWidget();
    return tabs ? tabs->currentIndex() : -1;
}

// Nothing is laid out here: while the skin paints, currentChanged runs the lambda from applyLook.
// Choosing the current tab again sends no signal and returns its own index.
int CZeltTabCtrl::SetCurSel(int index)
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return -1;
    const int previous = tabs->currentIndex();
    tabs->setCurrentIndex(index);
    return previous;
}

QSize CZeltTabCtrl::SetItemSize(QSize size)
{
    const QSize previous = m_layout.SetItemSize(size);
    relayout();
    placePages();
    return previous;
}

void CZeltTabCtrl::SetPadding(QSize padding)
{
    m_layout.SetPadding(padding);
    relayout();
}

int CZeltTabCtrl::GetRowCount() const
{
    return m_skinned ? m_layout.GetRowCount() : (GetItemCount() > 0 ? 1 : 0);
}

int CZeltTabCtrl::GetCurFocus() const
{
    return GetCurSel();
}

void CZeltTabCtrl::SetCurFocus(int index)
{
    SetCurSel(index);
}

int CZeltTabCtrl::SetMinTabWidth(int width)
{
    const int previous = m_layout.SetMinTabWidth(width);
    relayout();
    return previous;
}

int CZeltTabCtrl::InsertItem(int index, const QString& text, QWidget* page)
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0)
        return -1;
    // An index past the last tab appends, so the returned index can differ from the one asked for.
    // The tab widget becomes the page's owner.
    const int at = tabs->insertTab(index, page ? page : new QWidget, text);
    relayout();
    placePages();
    return at;
}

bool CZeltTabCtrl::DeleteItem(int index)
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    // removeTab only detaches the page, so its pointer is fetched while the index still names it.
    QWidget* page = tabs->widget(index);
    tabs->removeTab(index);
    delete page;
    relayout();
    return true;
}

bool CZeltTabCtrl::DeleteAllItems()
{
    QTabWidget* tabs = tabWidget();
    if (!tabs)
        return false;
    while (tabs->count() > 0)
        DeleteItem(tabs->count() - 1);
    return true;
}

// With a strip bottom of 26, (0, 0) 300 by 200 becomes (4, 30) 292 by 166, matching bodyRect;
// larger reverses this.
void CZeltTabCtrl::AdjustRect(bool larger, QRect& rectangle) const
{
    const int top = m_layout.GetStripBottom() + kBodyInset;
    if (larger)
        rectangle.adjust(-kBodyInset, -top, kBodyInset, kBodyInset);
    else
        rectangle.adjust(kBodyInset, top, -kBodyInset, -kBodyInset);
}

// The fields that the tab widget does not keep ride in its tabs' data.

namespace {

constexpr char kImageKey[] = "image";
constexpr char kParamKey[] = "param";
constexpr char kStateKey[] = "state";

} // namespace

TabItem CZeltTabCtrl::extrasOf(int index) const
{
    TabItem extras;
    QTabWidget* tabs = tabWidget();
    if (!tabs)
        return extras;
    const QVariantMap data = tabs->tabBar()->tabData(index).toMap();
    extras.image = data.value(QLatin1String(kImageKey), -1).toInt();
    extras.param = data.value(QLatin1String(kParamKey)).toByteArray();
    extras.state = data.value(QLatin1String(kStateKey), 0u).toUInt();
    return extras;
}

// Replaces the whole map, so callers start from extrasOf and change single fields. It needs an
// attached tab widget and a valid index.
void CZeltTabCtrl::storeExtras(int index, const TabItem& extras)
{
    QVariantMap data;
    data.insert(QLatin1String(kImageKey), extras.image);
    data.insert(QLatin1String(kParamKey), extras.param);
    data.insert(QLatin1String(kStateKey), extras.state);
    tabWidget()->tabBar()->setTabData(index, data);
    showImage(index);
}

// An index outside the list clears the icon but stays stored, so a longer list set later brings
// the picture back.
void CZeltTabCtrl::showImage(int index)
{
    const int image = extrasOf(index).image;
    tabWidget()->setTabIcon(index,
                            image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
}

bool CZeltTabCtrl::GetItem(int index, TabItem& item) const
{
    QString text;
    if (!GetItem(index, text))
        return false;
    const TabItem extras = extrasOf(index);
    if (item.mask & TabItem::kText)
        item.text = text;
    if (item.mask & TabItem::kImage)
        item.image = extras.image;
    if (item.mask & TabItem::kParam)
        item.param = extras.param;
    if (item.mask & TabItem::kState) {
        // The pressed bit comes from the selection, not from storage. Stored state 0x2 with
        // stateMask 0x3 reads as 0x3 on the current tab and 0x2 on another.
        const std::uint32_t pressed = index == GetCurSel() ? TabItem::kPressed : 0u;
        item.state = ((extras.state & ~TabItem::kPressed) | pressed) & item.stateMask;
    }
    return true;
}

bool CZeltTabCtrl::SetItem(int index, const TabItem& item)
{
    QTabWidget* tabs = tabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    TabItem extras = extrasOf(index);
    if (item.mask & TabItem::kImage)
        extras.image = item.image;
    if (item.mask & TabItem::kParam) {
        // Cut or filled with zeros to exactly m_itemExtra bytes, whatever length was passed in.
        extras.param = item.param.left(m_itemExtra);
        extras.param.resize(m_itemExtra, '\0');
    }
    if (item.mask & TabItem::kState) {
        // Only the highlight bit can be written, and only when stateMask names it. With stateMask
        // 0x3 and state 0x1, kept is 0x2: the highlight is cleared and the selection does not
        // change.
        const std::uint32_t kept = TabItem::kHighlighted & item.stateMask;
        extras.state = (extras.state & ~kept) | (item.state & kept);
    }
    storeExtras(index, extras);
    if (item.mask & TabItem::kText)
        return SetItem(index, item.text);
    return true;
}

int CZeltTabCtrl::InsertItem(int index, const TabItem& item, QWidget* page)
{
    const int at = InsertItem(index, (item.mask & TabItem::kText) ? item.text : QString(), page);
    if (at >= 0) {
        TabItem rest = item;
        rest.mask &= ~TabItem::kText;
        SetItem(at, rest);
    }
    return at;
}

QList<QIcon> CZeltTabCtrl::SetImageList(const QList<QIcon>& images)
{
    QList<QIcon> previous = std::exchange(m_images, images);
    for (int i = 0; i < GetItemCount(); ++i)
        showImage(i);
    return previous;
}

void CZeltTabCtrl::RemoveImage(int index)
{
    if (index < 0 || index >= m_images.size())
        return;
    m_images.removeAt(index);
    // Removing picture 2 turns a stored 2 into −1 and a stored 5 into 4. The list is shortened
    // first, because storeExtras looks the icon up by its new index.
    for (int i = 0; i < GetItemCount(); ++i) {
        TabItem extras = extrasOf(i);
        if (extras.image == index)
            extras.image = -1;
        else if (extras.image > index)
            --extras.image;
        storeExtras(i, extras);
    }
}

bool CZeltTabCtrl::SetItemExtra(int bytes)
{
    if (bytes < 0 || GetItemCount() > 0)
        return false;
    m_itemExtra = bytes;
    return true;
}

bool CZeltTabCtrl::HighlightItem(int index, bool highlight)
{
    TabItem item;
    item.mask = TabItem::kState;
    item.stateMask = TabItem::kHighlighted;
    item.state = highlight ? TabItem::kHighlighted : 0u;
    return SetItem(index, item);
}

int CZeltTabCtrl::HitTest(QPoint point) const
{
    return m_layout.HitTest(point);
}

bool CZeltTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The tab widget places its pages below a bar of one row; they go below the strip instead.
    if (watched == pages() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (static_cast<QWidget*>(watched)->geometry() != bodyRect())
            placePages();
        return false;
    }
    return CZeltWindowImpl::eventFilter(watched, event);
}

bool CZeltTabCtrl::WindowProc(QEvent* event)
{
    if (!m_skinned) {
        if (platform::MessageEvent* message = messageOf(event))
            return OnMessage(message);
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Resize:
        DeleteBackBuffer();
        relayout();
        placePages();
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focus frame is part of the back buffer, so a change of focus makes the picture
        // stale.
        DeleteBackBuffer();
        m_hWnd->update();
        return false;
    case QEvent::MouseButtonPress:
        return onMousePress(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        return onKeyPress(static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    if (platform::MessageEvent* message = messageOf(event))
        return OnMessage(message);
    return false;
}

bool CZeltTabCtrl::OnMessage(platform::MessageEvent* message)
{
    if (message->message() == kGetBackgroundColourMessage) {
        message->setResult(std::int64_t(OnGetBkclr()));
        return true;
    }
    return CZeltWindowImpl::OnMessage(message);
}

COLORREF CZeltTabCtrl::OnGetBkclr() const
{
    return m_skin ? swapRedBlue(m_skin->GetBackgroundColor()) : 0;
}

bool CZeltTabCtrl::onMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // In a control 300 wide that draws mirrored, a click at x 10 is looked up at 289, where the
    // unmirrored strip has that tab.
    QPoint point = event->position().toPoint();
    // The item rectangles are those of the drawing, which is mirrored in a right-to-left layout.
    if (DrawsMirrored())
        point.setX(m_hWnd->width() - 1 - point.x());
    const int hit = HitTest(point);
    if (hit < 0)
        return false;
    m_hWnd->setFocus(Qt::MouseFocusReason);
    SetCurSel(hit);
    return true;
}

bool CZeltTabCtrl::onKeyPress(QKeyEvent* event)
{
    const int count = GetItemCount();
    const int current = GetCurSel();
    const bool rightToLeft = m_hWnd->layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (event->key() == Qt::Key_Right)
        step = rightToLeft ? -1 : 1;
    else if (event->key() == Qt::Key_Left)
        step = rightToLeft ? 1 : -1;
    if (step == 0 || count == 0)
        return false;
    const int next = current + step;
    if (next >= 0 && next < count)
        SetCurSel(next);
    // An arrow key at either end counts as handled too, though the selection stays; it does not
    // wrap round.
    return true;
}

void CZeltTabCtrl::OnPaint(QPaintEvent* event)
{
    // Picks up tabs, texts or a font changed on the tab widget itself, past this class's methods.
    relayout();
    // The buffer shows the tab that was selected when it was drawn. The currentChanged handler
    // only asks for a repaint, so the stale picture is dropped here, before DrawBackBuffer.
    if (GetCurSel() != m_lastSelection) {
        m_lastSelection = GetCurSel();
        DeleteBackBuffer();
    }
    QPainter painter(m_hWnd);
    DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
}

} // namespace ostrel
