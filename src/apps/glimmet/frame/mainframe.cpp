/*
 * Holds the program's view under a skinned caption, restores and stores the window's position, and
 * serves the system menu. The constructor puts a surface widget into the window and attaches the
 * frame to it; SetView then adds the view to that surface and fixes the window's size. When the
 * system menu is about to open, a message reaches event, which fills in the items and their
 * states, and the about command comes back through the same method. The settings are held by
 * reference and used again on closing, so they must outlive the window.
 */
#include "glimmet/frame/mainframe.h"

#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "ostrel/dialogs/commonaboutdlg.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/menu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace glimmet {

namespace {

using Frame = ostrel::CZeltWindowBackgroundCtrl;

constexpr std::uint32_t kAboutMenuText = 52;
constexpr std::uint32_t kAboutCaption = 55;
constexpr std::uint32_t kAboutTitle = 17340;
constexpr std::uint32_t kAboutBottomLine = 51;
constexpr std::uint32_t kAboutBottomLineOfOthers = 536;
constexpr std::uint32_t kAboutIcon = 17310;
constexpr std::uint32_t kAboutPicture = 17380;

} // namespace

CMainFrame::CMainFrame(CXMLSettingsHandler& settings)
    : m_settings(settings)
    , m_surface(new QWidget(this))
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
    auto* inner = new QVBoxLayout(m_surface);
    // The top margin reserves the caption's height inside the surface. SetView adds the same
    // height to the window, so the two must change together or the view is squeezed.
    inner->setContentsMargins(0, Frame::kCaptionHeight, 0, 0);
    // The application services must exist before the window is built, since the skin is taken from
    // them here.
    m_frameCtrl.SetSkin(&appServices()->Skins().m_frame);
    m_frameCtrl.SubclassWindow(m_surface, this, nullptr,
                               Frame::CAPTION_CLOSE | Frame::CAPTION_MINIMIZE);
    int x = 0;
    int y = 0;
    const bool stored = m_settings.GetWindowPosition(x, y);
    move(placeOf(x, y, stored));
}

void CMainFrame::SetView(QWidget* view)
{
    // The layout makes the surface the view's parent, so the view is deleted along with the
    // window.
    m_surface->layout()->addWidget(view);
    // The view's size is read once, so it must be final when the view is passed in; a later change
    // does not resize the window.
    setFixedSize(view->width(), view->height() + Frame::kCaptionHeight);
}

QPoint CMainFrame::placeOf(int x, int y, bool stored)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect();
    if (!stored)
        return area.topLeft();
    const bool onScreen = QGuiApplication::screenAt(QPoint(x, y)) != nullptr;
    // Each coordinate falls back on its own, while a point on no screen replaces both. With a work
    // area starting at 0, 40, a stored 300, 0 that is on a screen opens at 300, 40.
    return QPoint(x > 0 && onScreen ? x : area.left(), y > 0 && onScreen ? y : area.top());
}

platform::MenuItem CMainFrame::SystemMenu() const
{
    platform::MenuItem menu = m_frameCtrl.SystemMenu();
    platform::MenuItem separator;
    separator.flags = platform::MenuItem::Separator;
    menu.items.push_back(std::move(separator));
    platform::MenuItem about;
    about.text = text(kAboutMenuText);
    about.id = kAboutCommand;
    menu.items.push_back(std::move(about));
    return menu;
}

// Size and maximise are always grey because the window's size is fixed. The default item follows
// the state: restore in a minimised window, where move and minimise are grey, and close otherwise.
// Items with other ids, such as the about box, keep the state they came with.
void CMainFrame::OnInitMenuPopup(platform::MenuItem& menu) const
{
    const bool minimised = isMinimized();
    for (platform::MenuItem& item : menu.items) {
        if (item.isSeparator())
            continue;
        switch (item.id) {
        case ostrel::SC_SIZE:
        case ostrel::SC_MAXIMIZE:
            item.setGreyed(true);
            break;
        case ostrel::SC_MINIMIZE:
        case ostrel::SC_MOVE:
            item.setGreyed(minimised);
            break;
        case ostrel::SC_RESTORE:
            item.setGreyed(!minimised);
            item.setDefault(minimised);
            break;
        case ostrel::SC_CLOSE:
            item.setDefault(!minimised);
            break;
        default:
            break;
        }
    }
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() != platform::MessageEvent::eventType())
        return QWidget::event(event);
    auto* message = static_cast<platform::MessageEvent*>(event);
    switch (message->message()) {
    case ostrel::CZeltMenuBarCtrl::WM_INITMENUPOPUP:
        // Only the system menu is the frame's own.
        if (auto* menu = ostrel::parameterPointer<platform::MenuItem>(message->wParam());
            menu && (message->lParam() >> 16) == 1) {
            // The sender's menu is filled in place through its pointer. The states are set after
            // the items are replaced, as the assignment would overwrite them.
            const platform::MenuItem offered = SystemMenu();
            menu->items = offered.items;
            OnInitMenuPopup(*menu);
        }
        return true;
    case ostrel::WM_SYSCOMMAND:
        if (message->wParam() != kAboutCommand)
            return QWidget::event(event);
        ShowAboutBox();
        return true;
    default:
        return QWidget::event(event);
    }
}

void CMainFrame::ShowAboutBox()
{
    IAppServices* services = appServices();
    ostrel::tagABOUTBOXPARAMS params;
    params.hAppInstance = this;
    params.hStringInstance = services->Language();
    params.hImageInstance = services->Theme();
    params.hParent = this;
    params.nCaptionStringId = kAboutCaption;
    params.nTitleStringId = kAboutTitle;
    params.nBottomLineStringId =
        services->Manufacturer() == u"Kavrel"_qs ? kAboutBottomLine : kAboutBottomLineOfOthers;
    params.nCaptionIconBitmapId = kAboutIcon;
    params.nAppBitmapId = kAboutPicture;
    ostrel::CCommonAboutDlg about;
    // Only the address is handed over; params is declared before the dialog and therefore outlives
    // it.
    about.SetAboutBoxParams(&params);
    about.DoModal();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Both pos and move count from the outer window frame, so the stored place does not drift from
    // one run to the next.
    m_settings.SetWindowPosition(pos().x(), pos().y());
    QWidget::closeEvent(event);
}

} // namespace glimmet
