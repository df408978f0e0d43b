/*
 * Gives a window a skinned frame: it paints caption, menu band, client area and border, and turns
 * mouse and system commands into moving, resizing, maximizing and closing. SubclassWindow ties the
 * controller to a view and its frame, which may be one widget for a dialog. Frame events reach
 * CustomCaptionProc through WindowProc if the two are the same, and through an event filter
 * otherwise. Double clicks and the system menu's maximize, restore and close entries go to the
 * view as commands for OnCommand. OnSize places the buttons and records the positions that the
 * painted title depends on, so it follows changes of size and zoomed state.
 */
#include "ostrel/frame/windowbackground.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/frame/windowmenu.h"
#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/placement.h"

#include "platform/widgets/windowplacement.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStyle>
#include <QWindow>

#include <map>
#include <utility>

namespace ostrel {

namespace {

// Marks a frame as handled by this class. SubclassWindow sets it, the destructor clears it, and
// CustomCaptionProc ignores events while it is absent.
constexpr char kOrgWinprocProperty[] = "__HarvaneCZeltWindowBackgroundOrgWinproc";
constexpr char kIsDialogProperty[] = "__HarvaneCZeltWindowBackgroundCaptionIsDialog";
constexpr char kViewProperty[] = "__HarvaneCZeltWindowBackgroundViewWindow";

// Caption and menu bar share this height, so the client area starts at kBand without a menu bar
// and at 2 * kBand with one.
constexpr int kBand = CZeltWindowBackgroundCtrl::kCaptionHeight;
constexpr int kBottomBand = CZeltWindowBackgroundCtrl::kBottomBandHeight;
constexpr int kButtonMargin = 15;
constexpr int kTextMargin = 5;
constexpr int kResizeEdge = 4;
// White with an alpha of 0x48, 72 of 255 or about 28 percent, laid over the caption of an inactive
// window.
constexpr std::uint32_t kVeil = 0x48FFFFFF;
constexpr int kCancel = 2;

enum Strings : std::uint32_t {
    kCloseText = 35002,
    kMinimizeText = 35003,
    kMaximizeText = 35004,
    kRestoreText = 35005,
    kCloseMenuText = 35011,
    kRestoreMenuText = 35012,
    kSizeMenuText = 35013,
    kMinimizeMenuText = 35014,
    kMaximizeMenuText = 35015,
    kMoveMenuText = 35016,
};

// The two faces of the one maximize button. updateMaximizeLook swaps them as the window is
// maximized and restored.
constexpr CZeltCaptionButtonSkinDef kMaximizeLook{{32532}, {32531}, {32533}};
constexpr CZeltCaptionButtonSkinDef kRestoreLook{{32538}, {32537}, {32539}};

// A missing button, skin or picture counts as 0 by 0, so layout sums work without a separate
// check.
QSize pictureSize(const CZeltCaptionButtonCtrl* button)
{
    const CZeltBitmap* picture =
        button && button->skin() ? button->skin()->normalBitmap() : nullptr;
    return picture ? QSize(picture->GetWidth(), picture->GetHeight()) : QSize(0, 0);
}

/// The caption shows a program's icon at most this large. A larger picture, such as the one that
/// stands for the program in the launcher's grid, is drawn smaller.
constexpr int kLargestAppIcon = 16;

// Large pictures shrink in proportion and small ones are not enlarged: 48 by 24 becomes 16 by 8,
// while 10 by 10 stays as it is.
QSize appIconSize(const CZeltCaptionButtonCtrl* icon)
{
    const QSize picture = pictureSize(icon);
    if (picture.width() <= kLargestAppIcon && picture.height() <= kLargestAppIcon)
        return picture;
    return picture.scaled(kLargestAppIcon, kLargestAppIcon, Qt::KeepAspectRatio);
}

// Builds the window mask with corners of radius 2. The curve is turned into a polygon of whole
// pixels, since a region has no partly covered ones.
QRegion roundedRegion(QSize size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size.width() + 1, size.height() + 1), 2, 2);
    return QRegion(path.toFillPolygon().toPolygon());
}

/// The static-background brushes of the views, made as their labels first ask for them.
std::map<const QWidget*, QBrush>& staticBrushes()
{
    static std::map<const QWidget*, QBrush> brushes;
    return brushes;
}

/// A label of the view takes its background from the view, as a static control asks its parent.
void askForBackground(QWidget* view, QLabel* label)
{
    // The answer is a pointer carried in an integer, which OnMessage takes from
    // staticBackgroundBrush. Null leaves the label's palette untouched.
    const auto* brush = parameterPointer<const QBrush>(std::uint64_t(
        sendSkinMessage(view, WM_CTLCOLORSTATIC, 0, std::int64_t(pointerParameter(label)))));
    if (!brush)
        return;
    QPalette palette = label->palette();
    palette.setBrush(QPalette::Window, *brush);
    label->setPalette(palette);
    // A label doesn't paint its Window brush by itself, so without this the new palette entry
    // would not show.
    label->setAutoFillBackground(true);
}

// Edges are tested independently, so corners combine two: on an 800 by 600 frame the point (2,
// 598) gives left and bottom, and the window resizes diagonally.
Qt::Edges resizeEdgesAt(const QWidget* frame, QPoint point)
{
    Qt::Edges edges;
    if (point.x() < kResizeEdge)
        edges |= Qt::LeftEdge;
    if (point.x() >= frame->width() - kResizeEdge)
        edges |= Qt::RightEdge;
    if (point.y() < kResizeEdge)
        edges |= Qt::TopEdge;
    if (point.y() >= frame->height() - kResizeEdge)
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace

CZeltWindowBackgroundSkinDef CZeltWindowBackgroundSkin::m_DefaultSkinDef;

CZeltWindowBackgroundSkin::CZeltWindowBackgroundSkin()
{
    m_SkinDef = m_DefaultSkinDef;
    Load();
}

// Starts from an unloaded state, so it can be called again to reload.
void CZeltWindowBackgroundSkin::Load()
{
    Unload();
    m_font = suiteFont(17, 400);
    Validate();
}

void CZeltWindowBackgroundSkin::Unload()
{
    m_font.reset();
}

void CZeltWindowBackgroundSkin::Validate()
{
    // The font is the one resource that Load fetches, so having it is the whole condition for
    // validity.
    if (m_font)
        m_validity = kValid;
}

// Paints from back to front, and later layers rely on covering earlier ones: the client fill runs
// to the bottom edge and the bottom line and gradient go over it. The inactive veil comes after
// the border and before the title, so the title keeps its full colour.
void CZeltWindowBackgroundSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width,
                                     int height)
{
    if (!graphics)
        return;
    QPainter& painter = graphics->painter();
    const auto& def = m_SkinDef;
    const int w = width;
    const int h = height;
    painter.save();
    painter.fillRect(QRect(0, 0, w, kBand), colorFromArgb(def.m_clrCaption));
    int clientTop = kBand;
    if (def.m_bMenuBarVisible) {
        painter.fillRect(QRect(0, kBand, w, kBand), colorFromArgb(def.m_clrCaption));
        painter.setPen(colorFromArgb(def.m_clrMenuLine1));
        painter.drawLine(0, kBand, w - 1, kBand);
        painter.setPen(colorFromArgb(def.m_clrMenuLine2));
        painter.drawLine(0, kBand + 1, w - 1, kBand + 1);
        clientTop = 2 * kBand;
    }
    painter.fillRect(QRect(0, clientTop, w, h - clientTop), colorFromArgb(def.m_clrClient));
    painter.setPen(colorFromArgb(def.m_clrBottomLine));
    painter.drawLine(0, h - 50, w - 1, h - 50);
    // The gradient is set in the painter's coordinates, not relative to the filled rectangle, so
    // its ends have to match the top and bottom of the band.
    QLinearGradient gradient(0, h - kBottomBand, 0, h);
    gradient.setColorAt(0, colorFromArgb(def.m_clrBottomTop));
    gradient.setColorAt(1, colorFromArgb(def.m_clrBottomBottom));
    painter.fillRect(QRect(0, h - kBottomBand, w, kBottomBand), gradient);

    painter.setPen(colorFromArgb(def.m_clrBorder));
    painter.drawRect(QRect(0, 0, w - 1, h - 1));
    // Four short diagonals close the border across the corners, where applyRegion's mask rounds
    // the window off.
    painter.drawLine(0, 2, 2, 0);
    painter.drawLine(w - 3, 0, w - 1, 2);
    painter.drawLine(0, h - 3, 2, h - 1);
    painter.drawLine(w - 3, h - 1, w - 1, h - 3);

    // A window of another class, or none, has no frame to ask. It is painted without the veil and
    // the title.
    auto* frame = dynamic_cast<CZeltWindowBackgroundCtrl*>(window);
    QWidget* framed = frame ? frame->frameWindow() : nullptr;
    if (framed && !framed->isActiveWindow())
        painter.fillRect(QRect(0, 0, w, def.m_bMenuBarVisible ? 2 * kBand : kBand),
                         colorFromArgb(kVeil));
    if (framed && !framed->windowTitle().isEmpty() && m_font) {
        const QRect area = placeOnWidget(window->GetHWND(), frame->captionTextArea(w));
        painter.setFont(*m_font);
        painter.setPen(colorFromColorRef(def.m_clrCaptionText));
        // A title wider than the free area ends in an ellipsis instead of running under the
        // buttons.
        const QString text =
            QFontMetrics(*m_font).elidedText(framed->windowTitle(), Qt::ElideRight, area.width());
        // The caption starts at the frame's leading side, whatever the painter's direction.
        const Qt::Alignment side =
            QStyle::visualAlignment(window->GetHWND()->layoutDirection(), Qt::AlignLeft);
        // The side has already been resolved for the layout direction. AlignAbsolute keeps the
        // painter from mirroring it a second time.
        painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine | Qt::AlignAbsolute | side,
                         text);
    }
    painter.restore();
}

// The child controls go first, while the view and frame are still set. The event filter is removed
// under the same condition that installed it, and clearing the properties ends the frame's mark as
// handled.
CZeltWindowBackgroundCtrl::~CZeltWindowBackgroundCtrl()
{
    m_menuBar.reset();
    m_close.reset();
    m_maximize.reset();
    m_minimize.reset();
    m_appIcon.reset();
    if (m_frame && !m_sameWindow)
        m_frame->removeEventFilter(this);
    staticBrushes().erase(m_hWnd.data());
    if (m_frame) {
        m_frame->setProperty(kOrgWinprocProperty, QVariant());
        m_frame->setProperty(kIsDialogProperty, QVariant());
        m_frame->setProperty(kViewProperty, QVariant());
    }
}

// SubclassWindow clears the frame's own menu once the bar exists, so from then on the bar supplies
// it. Null means that there is no bar.
const platform::Menu* CZeltWindowBackgroundCtrl::GetMenuHandle() const
{
    return m_menuBar ? &m_menuBar->GetSourceMenu() : nullptr;
}

// Takes over the view and strips the system's frame from the window. The order matters: the frame
// is recorded and marked before the base class attaches, and the caption buttons exist before the
// first OnSize, which gives them their places.
bool CZeltWindowBackgroundCtrl::SubclassWindow(QWidget* view, QWidget* frame,
                                               const CAPTIONAPPICONDATA* appIcon,
                                               std::uint32_t flags)
{
    if (!view || !frame)
        return false;
    m_isDialog = (flags & CAPTION_ISDIALOG) != 0;
    // The view has to be a direct child of the frame. Passing the same widget twice is accepted
    // for a dialog only.
    if (view->parentWidget() != frame && !(m_isDialog && view == frame))
        return false;
    m_frame = frame;
    m_sameWindow = view == frame;
    frame->setProperty(kOrgWinprocProperty, true);
    frame->setProperty(kIsDialogProperty, m_isDialog ? 1 : 0);
    frame->setProperty(kViewProperty, QVariant::fromValue<QObject*>(view));
    // Changing a window flag hides a visible widget in Qt, so a frame that was showing has to be
    // shown again.
    const bool shown = frame->isVisible();
    frame->setWindowFlag(Qt::FramelessWindowHint, true);
    if (shown)
        frame->show();
    frame->setMouseTracking(true);
    if (!m_sameWindow)
        frame->installEventFilter(this);
    if (!CZeltWindowImpl::SubclassWindow(view))
        return false;
    if (m_sameWindow && m_isDialog && qobject_cast<QDialog*>(frame))
        platform::centreOverOwnerWhenShown(*frame);
    view->setMouseTracking(true);
    fillStaticBackgrounds();
    createCaptionButtons(appIcon, flags);
    OnSize();
    if (const platform::Menu* menu = GetMenu(frame)) {
        m_menuBar = std::make_unique<CZeltMenuBarCtrl>();
        if (m_menuBar->Create(*menu, view, QPoint(0, kBand), frame)) {
            // The frame gives up its menu only after the bar was created from it, so a failed
            // Create leaves the menu where it was. The second OnSize is needed because the first
            // one had no bar to stretch across the window.
            ostrel::SetMenu(frame, std::nullopt);
            OnSize();
        } else {
            m_menuBar.reset();
        }
    }
    return true;
}

// Zero flags mean a caption without buttons. Any other value brings a close button, and the
// remaining buttons follow their own flags.
void CZeltWindowBackgroundCtrl::createCaptionButtons(const CAPTIONAPPICONDATA* appIcon,
                                                     std::uint32_t flags)
{
    if (flags == 0)
        return;
    // Text 0 leaves a button without tooltip and accessible name, as for the program icon. If no
    // widget is created the object is still returned, which is why other methods test GetHWND() as
    // well as the button.
    auto make = [this](int type, std::uint32_t text) {
        auto button = std::make_unique<CZeltCaptionButtonCtrl>();
        if (QWidget* widget = button->Create(m_hWnd, type, QPoint(0, 0)); widget && text) {
            const QString label = Ostrel_LoadString(text);
            widget->setAccessibleName(label);
            button->SetTooltip(label);
        }
        return button;
    };
    // Close together with the program icon still counts as close only, while adding minimize,
    // maximize or help selects the other close button type.
    const bool closeOnly =
        (flags & CAPTION_CLOSE) && !(flags & (CAPTION_MINIMIZE | CAPTION_MAXIMIZE | CAPTION_HELP));
    m_close = make(closeOnly ? CZeltCaptionButtonCtrl::kCloseOnly : CZeltCaptionButtonCtrl::kClose,
                   kCloseText);
    if (flags & CAPTION_MAXIMIZE)
        m_maximize = make(CZeltCaptionButtonCtrl::kMaximize, kMaximizeText);
    if (flags & CAPTION_MINIMIZE)
        m_minimize = make(CZeltCaptionButtonCtrl::kMinimize, kMinimizeText);
    if ((flags & CAPTION_APPICON) && appIcon) {
        // The icon's picture lives in the caller's module, so the shared resource module is
        // switched while button and skin load. It has to be put back before this block ends, or
        // later loads would look in the wrong module.
        const ModuleHandle saved = CZeltLib::m_hInstRes;
        CZeltLib::m_hInstRes = appIcon->hIconInstance;
        m_appIcon = make(CZeltCaptionButtonCtrl::kAppIcon, 0);
        if (CZeltCaptionButtonSkin* skin = m_appIcon->skin()) {
            const std::uint32_t id = appIcon->nIconBitmapId;
            skin->SetSkinDef({{id}, {id}, {id}});
            // The icon keeps its orientation in a right-to-left layout.
            const std::uint32_t layout = CZeltLib::SetLayout(0);
            skin->Load();
            CZeltLib::SetLayout(layout);
            m_appIcon->SizeToContent();
            // Comes after SizeToContent so that the size limit of appIconSize has the last word.
            if (QWidget* widget = m_appIcon->GetHWND())
                widget->resize(appIconSize(m_appIcon.get()));
        }
        CZeltLib::m_hInstRes = saved;
    }
}

// Finds the room for the title between icon and buttons. With width 800, an icon 16 wide and the
// minimize button at 700, left is 16 + 15 = 31 and right is 695, so the area covers 31 to 694.
QRect CZeltWindowBackgroundCtrl::captionTextArea(int width) const
{
    const QSize icon = appIconSize(m_appIcon.get());
    const int left = m_appIcon && icon.width() > 0 ? icon.width() + kButtonMargin : kTextMargin;
    int right = width - kTextMargin;
    // The list runs from the leftmost button to the rightmost, so the first one present bounds the
    // text. OnSize has to have stored "layoutX" before, because an unset property reads as 0.
    for (const auto* button : {m_minimize.get(), m_maximize.get(), m_close.get()}) {
        if (button && button->GetHWND()) {
            right = button->GetHWND()->property("layoutX").toInt() - kTextMargin;
            break;
        }
    }
    return QRect(QPoint(left, 0), QPoint(right - 1, kBand - 1));
}

// Gives the maximize button the picture, tooltip and accessible name that fit the zoomed state.
// OnSize calls it at every layout, so the last text and state are kept on the widget and an
// unchanged look returns before the skin is reloaded.
void CZeltWindowBackgroundCtrl::updateMaximizeLook()
{
    if (!m_maximize || !m_maximize->GetHWND() || !m_frame)
        return;
    const bool maximized = isZoomed();
    const QString wanted = Ostrel_LoadString(maximized ? kRestoreText : kMaximizeText);
    QWidget* widget = m_maximize->GetHWND();
    // The text is compared as well as the state, so a string that now loads differently also
    // refreshes the button.
    if (widget->property("lookText").isValid() && widget->property("lookText").toString() == wanted
        && widget->property("lookMaximized").toBool() == maximized)
        return;
    widget->setProperty("lookText", wanted);
    widget->setProperty("lookMaximized", maximized);
    m_maximize->DeleteBackBuffer();
    m_maximize->SetTooltip(wanted);
    widget->setAccessibleName(wanted);
    m_maximize->skin()->SetSkinDef(maximized ? kRestoreLook : kMaximizeLook);
    // These pictures come from the theme's module. The shared module handle is switched for this
    // one load and then restored.
    const ModuleHandle saved = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    m_maximize->skin()->Load();
    CZeltLib::m_hInstRes = saved;
    widget->update();
}

// Lays the caption out from right to left. With width 800 and a close picture 30 wide, close goes
// to 800 - 30 - 15 = 755; a maximize picture 28 wide then goes to 727, and minimize ends there. A
// missing button takes no room, so the next one moves up to the edge.
void CZeltWindowBackgroundCtrl::OnSize()
{
    if (!m_hWnd)
        return;
    repaintWithChildren();
    const int w = m_hWnd->width();
    auto place = [&](CZeltCaptionButtonCtrl* button, int x, int y) {
        QWidget* widget = button->GetHWND();
        // Keeps the position as computed here. The next button and captionTextArea read this value
        // instead of the widget's actual position.
        widget->setProperty("layoutX", x);
        placeChild(widget, QRect(QPoint(x, y), widget->size()));
    };
    int edge = w - kButtonMargin;
    if (m_close && m_close->GetHWND()) {
        place(m_close.get(), w - pictureSize(m_close.get()).width() - kButtonMargin, 1);
        edge = m_close->GetHWND()->property("layoutX").toInt();
    }
    if (m_maximize && m_maximize->GetHWND()) {
        // The look is settled before measuring, because the maximize and restore pictures need not
        // be equally wide.
        updateMaximizeLook();
        m_maximize->SizeToContent();
        place(m_maximize.get(), edge - pictureSize(m_maximize.get()).width(), 1);
        edge = m_maximize->GetHWND()->property("layoutX").toInt();
    }
    if (m_minimize && m_minimize->GetHWND())
        place(m_minimize.get(), edge - pictureSize(m_minimize.get()).width(), 1);
    // Centres the icon on y = 15, so one 16 pixels high starts at 7.
    if (m_appIcon && m_appIcon->GetHWND())
        place(m_appIcon.get(), 10, 15 - appIconSize(m_appIcon.get()).height() / 2);
    if (m_menuBar && m_menuBar->GetHWND())
        m_menuBar->GetHWND()->setGeometry(0, kBand, w, kBand);
    // The mask is made for one exact size and would cut off a window that has since grown.
    applyRegion();
}

// Rounds the corners of a top-level window. A zoomed window loses its mask so that it fills the
// work area right into the corners, and an embedded widget is left alone.
void CZeltWindowBackgroundCtrl::applyRegion()
{
    QWidget* region = m_isDialog ? m_hWnd.data() : m_frame.data();
    if (!region || !region->isWindow())
        return;
    if (isZoomed())
        region->clearMask();
    else
        region->setMask(roundedRegion(region->size()));
}

// Makes the view's brush at the first request and returns the same one afterwards. A std::map
// doesn't move its elements, so the pointer stays good while other views add theirs. Going through
// rgb() drops the alpha, which makes the label background opaque.
const QBrush* CZeltWindowBackgroundCtrl::staticBackgroundBrush()
{
    if (!m_hWnd || !m_skin)
        return nullptr;
    auto& brushes = staticBrushes();
    auto found = brushes.find(m_hWnd.data());
    if (found == brushes.end())
        found =
            brushes
                .emplace(m_hWnd.data(), QBrush(colorFromArgb(m_skin->skinDef().m_clrClient).rgb()))
                .first;
    return &found->second;
}

// Covers the labels that exist when the view is taken over; WindowProc does the same for later
// ones as they are polished. Both pass over a label whose kWindowObjectProperty holds a pointer.
void CZeltWindowBackgroundCtrl::fillStaticBackgrounds()
{
    for (QLabel* label : m_hWnd->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->property(kWindowObjectProperty).value<void*>())
            askForBackground(m_hWnd, label);
    }
}

int CZeltWindowBackgroundCtrl::TranslateMenuAccelerator(const QKeyEvent* key) const
{
    return m_menuBar ? m_menuBar->TranslateMenuAccelerator(key) : 0;
}

// Layout, label and title events return false, so they are noted here and still take their normal
// course.
bool CZeltWindowBackgroundCtrl::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        OnSize();
        return false;
    // Qt announces a polished child once it is fully constructed. At ChildAdded the cast to QLabel
    // could still fail, because the child's own constructor may not have run.
    case QEvent::ChildPolished:
        if (auto* label = qobject_cast<QLabel*>(static_cast<QChildEvent*>(event)->child());
            label && !label->property(kWindowObjectProperty).value<void*>())
            askForBackground(m_hWnd, label);
        return false;
    case QEvent::WindowTitleChange:
        repaint();
        return false;
    default:
        break;
    }
    // A main window's view ignores the mouse on its own surface, which so reaches the frame, as
    // a transparent hit test makes it on Windows.
    if (m_sameWindow && CustomCaptionProc(event))
        return true;
    return CZeltWindowImpl::WindowProc(event);
}

void CZeltWindowBackgroundCtrl::OnPaint(QPaintEvent* event)
{
    QPainter painter(m_hWnd);
    if (SkinIsValid())
        DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
    else
        DrawPlaceHolder(painter);
    // Lets others draw on top of the finished background. The painter is a local that is still
    // active here, so a receiver may use the pointer during this call and must not keep it.
    sendSkinMessage(m_hWnd, WM_SKIN_POSTPAINT, pointerParameter(&painter));
}

bool CZeltWindowBackgroundCtrl::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case WM_COMMAND:
        return OnCommand(message->wParam());
    case WM_SKIN_INVALIDATEBACKBUFFER:
        // The menu bar, its buttons and the caption buttons took their backgrounds from here.
        repaintWithChildren();
        return true;
    case WM_SKIN_POSTPAINT:
        return false;
    case WM_CTLCOLORSTATIC:
        message->setResult(std::int64_t(pointerParameter(staticBackgroundBrush())));
        return true;
    default:
        return CZeltWindowImpl::OnMessage(message);
    }
}

// Sees the frame's events before the frame does. A true result from CustomCaptionProc keeps the
// event from the frame.
bool CZeltWindowBackgroundCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame.data() && !m_sameWindow)
        return CustomCaptionProc(event);
    return CZeltWindowImpl::eventFilter(watched, event);
}

// Does the work of a title bar for the frame. True means that the event is used up; state changes
// such as activation or a new title return false, so the frame gets them too.
bool CZeltWindowBackgroundCtrl::CustomCaptionProc(QEvent* event)
{
    QWidget* frame = m_frame;
    if (!frame || !frame->property(kOrgWinprocProperty).isValid())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        if (mouse->button() == Qt::RightButton && point.y() <= kBand) {
            ShowSystemMenu(mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() != Qt::LeftButton || !frame->windowHandle())
            return false;
        // Edges are tested before the caption because the top edge lies inside it: a press at y =
        // 2 resizes, one at y = 10 prepares a drag. A zoomed window can't be resized, so there the
        // edge strip acts as caption.
        if (const Qt::Edges edges = resizeEdgesAt(frame, point); edges && !isZoomed()) {
            frame->windowHandle()->startSystemResize(edges);
            return true;
        }
        if (point.y() <= kBand) {
            // Only notes where the press was. followCaptionDrag decides from later moves whether
            // it becomes a drag.
            m_dragStart = mouse->globalPosition().toPoint();
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        return followCaptionDrag(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        // Ends both a drag that is running and a press that never moved far enough to become one.
        m_dragStart.reset();
        m_drag.end();
        return false;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && mouse->position().y() <= kBand) {
            // The high word is 0, so this toggles between maximized and normal.
            sendSkinMessage(m_hWnd, WM_COMMAND, CZeltCaptionButtonCtrl::kMaximizeCommand);
            return true;
        }
        return false;
    }
    case QEvent::ActivationChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The veil over an inactive caption is part of the buffered picture, so a change of
        // activation has to discard the buffer.
        sendSkinMessage(m_hWnd, WM_SKIN_INVALIDATEBACKBUFFER);
        return false;
    case QEvent::WindowStateChange:
        // The button look and the window mask depend on the state, even when the size stays the
        // same.
        OnSize();
        return false;
    case QEvent::WindowTitleChange:
        // The caption shows the frame's text.
        repaint();
        return false;
    default:
        break;
    }
    if (platform::MessageEvent* message = messageOf(event);
        message && message->message() == WM_SYSCOMMAND) {
        // Windows uses the low four bits of a system command internally, so they are masked off
        // before comparing. The 0 sent when the system menu is dismissed ends in the default case.
        switch (message->wParam() & 0xFFF0) {
        case SC_MAXIMIZE:
            // The 1 in the high word forces maximizing, where the plain command would restore a
            // window that is already zoomed.
            sendSkinMessage(m_hWnd, WM_COMMAND,
                            commandParameter(CZeltCaptionButtonCtrl::kMaximizeCommand, 1));
            return true;
        case SC_RESTORE:
            // The plain command restores a zoomed or minimized window, and those are the states in
            // which SystemMenu enables this entry.
            sendSkinMessage(m_hWnd, WM_COMMAND, CZeltCaptionButtonCtrl::kMaximizeCommand);
            return true;
        case SC_MINIMIZE:
            frame->showMinimized();
            return true;
        case SC_MOVE:
            if (frame->windowHandle())
                frame->windowHandle()->startSystemMove();
            return true;
        case SC_SIZE:
            // A menu command names no edge, so the resize takes the bottom right corner.
            if (frame->windowHandle())
                frame->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
            return true;
        case SC_CLOSE:
            sendSkinMessage(m_hWnd, WM_COMMAND, CZeltCaptionButtonCtrl::kCloseCommand);
            return true;
        default:
            return false;
        }
    }
    return false;
}

// Turns a press on the caption into a window move in two stages: first waiting for enough
// movement, then following the pointer until the button is released. False leaves moves without a
// noted press to the frame.
bool CZeltWindowBackgroundCtrl::followCaptionDrag(const QMouseEvent& mouse)
{
    if (m_drag.isActive()) {
        m_drag.follow(mouse);
        return true;
    }
    if (!m_dragStart || !(mouse.buttons() & Qt::LeftButton))
        return false;
    // The drag starts once the mouse has moved, so that a double click stays one. The window
    // follows the pointer itself: a move handed to the window manager is lost when the button
    // is up before the manager has taken the pointer over.
    const QPoint moved = mouse.globalPosition().toPoint() - *m_dragStart;
    // The distance is the sum of both axes: with a threshold of 10, a move of 3 across and 4 down
    // makes 7 and still waits.
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return true;
    // The drag begins from the press position and is then given the current one at once, so the
    // distance spent waiting is not left out. Emptying m_dragStart makes this happen once per
    // press.
    m_drag.begin(m_frame, *std::exchange(m_dragStart, std::nullopt));
    m_drag.follow(mouse);
    return true;
}

// There are two ways to be zoomed: the platform's maximized state, or the work area filled by
// maximizeOrRestore. m_restoreGeometry holds a value just during the second, so its presence is
// itself the state.
bool CZeltWindowBackgroundCtrl::isZoomed() const
{
    return m_frame && (m_frame->isMaximized() || m_restoreGeometry);
}

// Toggles, or maximizes regardless when forced. A minimized window counts as one to bring back, so
// the plain command shows it instead of maximizing it.
void CZeltWindowBackgroundCtrl::maximizeOrRestore(bool forceMaximize)
{
    QWidget* frame = m_frame;
    if (!frame)
        return;
    if ((isZoomed() || frame->isMinimized()) && !forceMaximize) {
        frame->showNormal();
        // The stored geometry is emptied before setGeometry runs, so a resize event arriving
        // during the call already finds the window not zoomed.
        if (m_restoreGeometry)
            frame->setGeometry(*std::exchange(m_restoreGeometry, std::nullopt));
        OnSize();
        return;
    }
    // Without a maximize button the window can't be maximized from here, though the restore branch
    // above still works.
    if (!m_maximize)
        return;
    // Window managers treat maximised frameless windows each their own way, dialogs often not at
    // all: the frame fills the work area itself, and restoring gives the window its place back.
    QRect area;
    if (!GetMonitorWorkArea(frame, area))
        return;
    // Set before the geometry changes, so resize handling sees a zoomed window. A second forced
    // maximize keeps the first value; otherwise the work area would be stored as the place to
    // return to.
    if (!m_restoreGeometry)
        m_restoreGeometry = frame->geometry();
    frame->setGeometry(area);
    OnSize();
}

// The low 16 bits carry the command and the high word its argument, which matters for maximize: (1
// << 16) plus the command forces it. Unknown commands return false.
bool CZeltWindowBackgroundCtrl::OnCommand(std::uint64_t wParam)
{
    const std::uint32_t id = wParam & 0xFFFF;
    switch (id) {
    case CZeltCaptionButtonCtrl::kCloseCommand:
        // A dialog gets a cancel command instead of being closed, so it can end in its own way.
        // The command is posted, so this handler returns before it is dealt with.
        if (m_isDialog)
            postSkinMessage(m_frame, WM_COMMAND, kCancel);
        else if (m_frame)
            m_frame->close();
        return true;
    case CZeltCaptionButtonCtrl::kMaximizeCommand:
        maximizeOrRestore((wParam >> 16) != 0);
        return true;
    case CZeltCaptionButtonCtrl::kMinimizeCommand:
        if (m_frame)
            m_frame->showMinimized();
        return true;
    case CZeltCaptionButtonCtrl::kAppIconCommand:
        ShowSystemMenu(QCursor::pos());
        return true;
    default:
        return false;
    }
}

// Builds the menu afresh from the current state, so entries match it each time. For a zoomed
// window with all its buttons, Restore, Minimize and Close are enabled while Move, Size and
// Maximize are grey. The missing maximize button also greys Size. Without a frame the menu is
// empty.
platform::MenuItem CZeltWindowBackgroundCtrl::SystemMenu() const
{
    platform::MenuItem menu;
    const QWidget* frame = m_frame;
    if (!frame)
        return menu;
    const bool normal = !isZoomed() && !frame->isMinimized();
    const auto add = [&menu](std::uint32_t text, std::uint32_t command, bool enabled) {
        platform::MenuItem item;
        item.text = Ostrel_LoadString(text);
        item.id = command;
        item.flags = enabled ? 0U : std::uint32_t(platform::MenuItem::Grayed);
        menu.items.push_back(std::move(item));
    };
    add(kRestoreMenuText, SC_RESTORE, !normal);
    add(kMoveMenuText, SC_MOVE, normal);
    add(kSizeMenuText, SC_SIZE, normal && m_maximize != nullptr);
    add(kMinimizeMenuText, SC_MINIMIZE, m_minimize != nullptr && !frame->isMinimized());
    add(kMaximizeMenuText, SC_MAXIMIZE, m_maximize != nullptr && !isZoomed());
    platform::MenuItem separator;
    separator.flags = platform::MenuItem::Separator;
    menu.items.push_back(std::move(separator));
    add(kCloseMenuText, SC_CLOSE, true);
    return menu;
}

// Shows the system menu and sends the choice to the frame as WM_SYSCOMMAND, which comes back to
// CustomCaptionProc. The window is told before the QMenu is built, so the flags it changes in the
// item list show in the popup.
void CZeltWindowBackgroundCtrl::ShowSystemMenu(QPoint globalPosition)
{
    QWidget* frame = m_frame;
    if (!frame)
        return;
    platform::MenuItem system = SystemMenu();
    // The window may grey and enable the items, as it does with its other menus; the high word
    // says that this is its system menu.
    sendSkinMessage(frame, CZeltMenuBarCtrl::WM_INITMENUPOPUP, pointerParameter(&system),
                    std::int64_t(1) << 16);
    QMenu menu(frame);
    for (const platform::MenuItem& item : system.items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        // The command travels with the action and is read back from the chosen one after exec.
        action->setData(item.id);
        action->setEnabled(
            !(item.flags & (platform::MenuItem::Grayed | platform::MenuItem::Disabled)));
        ShowDefaultItem(menu, action, item);
    }
    // Runs its own event loop until the popup closes. Null means that nothing was chosen, which is
    // reported as command 0.
    QAction* chosen = menu.exec(globalPosition);
    sendSkinMessage(frame, WM_SYSCOMMAND, chosen ? chosen->data().toUInt() : 0);
}

} // namespace ostrel
