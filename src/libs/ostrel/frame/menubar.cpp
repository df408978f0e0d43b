/*
 * Turns a window's menu into a row of buttons and runs the popups beneath them. Presses, hover
 * moves and Alt mnemonics lead to a posted WM_MENUBAR_OPENPOPUP, whose handler builds one QMenu
 * and blocks in its exec until it closes. Meanwhile m_popup and m_openButton are set, and an event
 * filter on the popup can switch to another item by closing it and posting the next open message.
 * A chosen entry returns to the bar as WM_COMMAND and is posted to the command target. Button
 * indices must equal the item indices in m_menu, since messages and accelerators carry only the
 * index.
 */
#include "ostrel/frame/menubar.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/frame/popupstyle.h"
#include "ostrel/frame/windowmenu.h"
#include "ostrel/skin/placement.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

#include <cmath>

namespace ostrel {

namespace {

constexpr int kButtonGap = 6;
constexpr int kButtonTop = 5;
constexpr int kFirstLeft = 5;
constexpr int kPopupFontHeight = 13;
constexpr double kSwitchSlack = 2.0;
/// A button's place in a left-to-right layout.
constexpr char kLogicalPlace[] = "logicalPlace";

/// The character after the first single '&', or none.
std::optional<QChar> mnemonicOf(const QString& text)
{
    // The bound keeps text[i + 1] valid, so an empty text or a trailing '&' gives no mnemonic. In
    // "Save && &Exit" the pair is stepped over and the result is 'E'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1];
        // Steps over the second '&' of a pair; otherwise "&&x" would yield 'x'.
        ++i;
    }
    return std::nullopt;
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

CZeltMenuBarSkinDef CZeltMenuBarSkin::m_DefaultSkinDef;

// The default height counts only for the other languages. In the listed ones, bar labels (12) and
// popups (13) therefore share one size and the lighter weight.
QFont menuFont(int defaultHeight)
{
    const QString language = CResHandler::instance().GetLanguageCode().toLower();
    if (language == u"chi-tc" || language == u"chi-hk" || language == u"chi-sc")
        return suiteFont(15, 400);
    if (language == u"tha")
        return suiteFont(16, 400);
    return suiteFont(defaultHeight, 700);
}

CZeltMenuBarSkin::CZeltMenuBarSkin()
    : m_font(menuFont(kPopupFontHeight))
{
    // Taken once at construction: a later SetDefaultSkinDef changes only skins made after it.
    m_SkinDef = m_DefaultSkinDef;
}

void CZeltMenuBarSkin::Load()
{
    Unload();
    Validate();
}

void CZeltMenuBarSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    // fromRgba keeps the alpha byte, so the default background, with alpha 0, leaves what lies
    // beneath visible.
    if (graphics)
        graphics->painter().fillRect(QRect(0, 0, width, height),
                                     QColor::fromRgba(m_SkinDef.barBackground));
}

CZeltMenuBarCtrl::CZeltMenuBarCtrl() = default;

CZeltMenuBarCtrl::~CZeltMenuBarCtrl()
{
    // The shortcuts are children of the top-level window, not of the bar, so they would outlive it
    // and keep claiming their keys. If the window went first, the QPointers are null and the
    // delete does nothing.
    for (const QPointer<QShortcut>& shortcut : m_shortcuts)
        delete shortcut.data();
    m_shortcuts.clear();
    m_buttons.clear();
}

CZeltMenuBarButtonCtrl* CZeltMenuBarCtrl::button(int index) const
{
    return index >= 0 && index < buttonCount() ? m_buttons[std::size_t(index)].get() : nullptr;
}

int CZeltMenuBarCtrl::indexOf(const CZeltMenuBarButtonCtrl* button) const
{
    for (int i = 0; i < buttonCount(); ++i) {
        if (m_buttons[std::size_t(i)].get() == button)
            return i;
    }
    return -1;
}

QWidget* CZeltMenuBarCtrl::Create(const platform::Menu& menu, QWidget* parent, QPoint topLeft,
                                  QWidget* commandTarget)
{
    constexpr std::uint32_t kChildVisible = 0x50000000;
    QWidget* bar = parent ? CZeltWindowImpl::Create(QStringLiteral("Static"), parent,
                                                    QRect(topLeft, QSize(parent->width(), kHeight)),
                                                    QString(), kBarId, kChildVisible)
                          : nullptr;
    m_target = commandTarget ? commandTarget : parent;
    if (!bar)
        return nullptr;
    bar->setObjectName(QStringLiteral("ZeltMenuBarCtrl"));
    m_ownedSkin = std::make_unique<CZeltMenuBarSkin>();
    m_ownedSkin->Load();
    SetSkin(m_ownedSkin.get());
    m_menu = menu;

    // An empty rectangle at x = 5 has right() = 4, so the first button starts at 4 + 1 + 6 = 11.
    // If that button is 40 wide, its right() is 50 and the next one starts at 57.
    QRect previous(kFirstLeft, kButtonTop, 0, 0);
    for (std::size_t i = 0; i < m_menu.items.size(); ++i) {
        const QString& text = m_menu.items[i].text;
        auto button = std::make_unique<CZeltMenuBarButtonCtrl>();
        // Needs the bar's widget to exist already, because the shortcut is attached to that
        // widget's window.
        if (const std::optional<QChar> mnemonic = mnemonicOf(text))
            UpdateAcceleratorTable(*mnemonic, int(i));
        QRect placed;
        if (QWidget* widget =
                button->Create(bar, QPoint(previous.right() + 1 + kButtonGap, previous.top()), text,
                               kFirstButtonId + std::uint32_t(i), &placed))
            widget->setProperty(kLogicalPlace, placed);
        // The rectangle is filled in even when the button's widget could not be made, and the
        // button is still stored, so spacing and indices stay in step with the menu.
        previous = placed;
        m_buttons.push_back(std::move(button));
    }
    placeButtons();
    return bar;
}

void CZeltMenuBarCtrl::placeButtons()
{
    // Starts from the stored left-to-right place each time, not from the widget's current
    // geometry, so repeated resizes do not build on an earlier placement.
    for (const auto& button : m_buttons) {
        if (QWidget* widget = button->GetHWND())
            placeChild(widget,
                       QRect(widget->property(kLogicalPlace).toRect().topLeft(), widget->size()));
    }
}

void CZeltMenuBarCtrl::UpdateAcceleratorTable(QChar mnemonic, int index)
{
    // Qt's key codes for Latin letters are those of the capitals, so "&file" and "&File" both give
    // Alt+F.
    const QChar key = mnemonic.toUpper();
    m_accelerators.emplace_back(key, index);
    QWidget* window = m_hWnd ? m_hWnd->window() : nullptr;
    if (!window)
        return;
    auto* shortcut = new QShortcut(
        QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.unicode()))), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this,
                     [this, index] { OnAcceleratorCommand(index); });
    // When several shortcuts in the window share a key, Qt emits this signal instead of activated,
    // for one of them at a time. Without the connection a shared mnemonic would open nothing.
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, this,
                     [this, index] { OnAcceleratorCommand(index); });
    m_shortcuts.emplace_back(shortcut);
}

int CZeltMenuBarCtrl::TranslateMenuAccelerator(const QKeyEvent* key)
{
    if (!key || key->type() != QEvent::KeyPress || m_accelerators.empty() || !m_hWnd)
        return 0;
    // Alt must be the only modifier apart from the keypad flag: Ctrl+Alt+F and Shift+Alt+F are
    // refused.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return 0;
    // The first entry with the letter wins, so of two items sharing a mnemonic the earlier one
    // opens here.
    for (const auto& [letter, index] : m_accelerators) {
        if (key->key() == letter.unicode()) {
            sendSkinMessage(m_hWnd, WM_COMMAND,
                            commandParameter(std::uint32_t(index), kAcceleratorCommand));
            return 1;
        }
    }
    return 0;
}

void CZeltMenuBarCtrl::OnAcceleratorCommand(int index)
{
    // Takes the same path as a mouse press, so the popup opens from the posted message and not
    // inside the key's handler.
    if (CZeltMenuBarButtonCtrl* target = button(index))
        target->Click();
}

bool CZeltMenuBarCtrl::WindowProc(QEvent* event)
{
    // The event still goes on to the base class, unlike a paint, which ends here.
    if (event->type() == QEvent::Resize)
        placeButtons();
    if (event->type() == QEvent::Paint) {
        QPainter painter(m_hWnd);
        if (SkinIsValid())
            DrawBackBuffer(painter, m_hWnd->rect(), static_cast<QPaintEvent*>(event)->rect());
        else
            DrawPlaceHolder(painter);
        return true;
    }
    return CZeltWindowImpl::WindowProc(event);
}

bool CZeltMenuBarCtrl::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case WM_COMMAND: {
        // The high word tells the two uses of WM_COMMAND apart: 0 is a chosen menu entry with its
        // id in the low word, kAcceleratorCommand a mnemonic with its button index there. Other
        // codes are consumed without effect.
        const auto code = std::uint16_t(message->wParam() >> 16);
        if (code == 0)
            sendCommand(std::uint32_t(message->wParam() & 0xFFFF));
        else if (code == kAcceleratorCommand)
            OnAcceleratorCommand(int(message->wParam() & 0xFFFF));
        return true;
    }
    case WM_MENUBAR_OPENPOPUP:
        OnOpenPopup(int(message->wParam()));
        return true;
    case WM_MENUBAR_BUTTONDOWN:
        OnMouseDownOnBarButton(parameterPointer<CZeltMenuBarButtonCtrl>(message->wParam()));
        return true;
    case WM_MENUBAR_BUTTONMOVE:
        OnMouseMoveOnBarButton(parameterPointer<CZeltMenuBarButtonCtrl>(message->wParam()));
        return true;
    case WM_SKIN_INVALIDATEBACKBUFFER:
        repaint();
        return true;
    default:
        return CZeltWindowImpl::OnMessage(message);
    }
}

void CZeltMenuBarCtrl::sendCommand(std::uint32_t id)
{
    // Posted, so the target runs the command after the popup's action handler has returned, not
    // within it.
    postSkinMessage(m_target, WM_COMMAND, commandParameter(id));
}

void CZeltMenuBarCtrl::OnMouseDownOnBarButton(CZeltMenuBarButtonCtrl* pressed)
{
    // OnOpenPopup sets this flag when a popup closes with the cursor over its own button. The
    // press that closed the popup may then reach the button too, and would open it again at once;
    // the flag swallows one press.
    if (m_closedByClick) {
        m_closedByClick = false;
        return;
    }
    // Posted because OnOpenPopup blocks in exec; a sent message would keep the button's mouse
    // handler waiting until the popup closed.
    if (pressed && pressed != m_openButton)
        postSkinMessage(m_hWnd, WM_MENUBAR_OPENPOPUP, std::uint64_t(indexOf(pressed)),
                        std::int64_t(pointerParameter(pressed)));
}

void CZeltMenuBarCtrl::OnMouseMoveOnBarButton(CZeltMenuBarButtonCtrl* moved)
{
    // Hovering switches popups only while one is open; otherwise a press is needed.
    if (m_popup && moved && moved != m_openButton)
        switchPopup(indexOf(moved), false);
}

void CZeltMenuBarCtrl::switchPopup(int index, bool byKeyboard)
{
    if (index < 0 || !m_popup)
        return;
    if (byKeyboard) {
        // The next popup may appear under a resting mouse. filterPopup ignores moves near this
        // position so that they do not undo the keyboard's choice.
        m_keyboardSwitch = true;
        m_switchCursor = QCursor::pos();
    }
    // The open message is posted because the old popup's OnOpenPopup is still inside exec. A
    // direct call here would find m_popup set and return without opening anything.
    m_popup->close();
    postSkinMessage(m_hWnd, WM_MENUBAR_OPENPOPUP, std::uint64_t(index),
                    std::int64_t(pointerParameter(button(index))));
}

// The handlers hold a reference to the item, so it must outlive the popup. Level is 0 for a popup
// of the bar and 1 for a submenu at any depth; the position is passed on to the command target.
std::unique_ptr<QMenu> CZeltMenuBarCtrl::buildPopup(platform::MenuItem& item, int level,
                                                    int position)
{
    // A popup of the bar's window gives the focus back to it when it closes.
    auto popup = std::make_unique<QMenu>(m_hWnd);
    popup->setProperty(MenuPopupStyle::kLevelProperty, level);
    popup->setFont(m_ownedSkin->popupFont());
    QMenu* shown = popup.get();
    // The command target sees each popup before it shows, and may change its items then, as a
    // window does with its menu; the popup is filled from them afterwards.
    QObject::connect(shown, &QMenu::aboutToShow, this, [this, shown, &item, position] {
        sendSkinMessage(m_target, WM_INITMENUPOPUP, pointerParameter(&item), position);
        fillPopup(shown, item);
    });
    QObject::connect(shown, &QMenu::aboutToHide, this, [this, &item] {
        sendSkinMessage(m_target, WM_UNINITMENUPOPUP, pointerParameter(&item));
    });
    return popup;
}

void CZeltMenuBarCtrl::fillPopup(QMenu* popup, platform::MenuItem& item)
{
    popup->clear();
    // clear() removes the actions but not the submenu objects, which are children of the popup.
    // Left alone they would pile up with each showing, and hold references to entries that the
    // target may have replaced.
    for (QMenu* submenu : popup->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete submenu;
    for (std::size_t position = 0; position < item.items.size(); ++position) {
        platform::MenuItem& entry = item.items[position];
        if (entry.isSeparator()) {
            popup->addSeparator();
            continue;
        }
        const bool enabled =
            (entry.flags & (platform::MenuItem::Grayed | platform::MenuItem::Disabled)) == 0;
        if (entry.isPopup()) {
            // Built empty: its own aboutToShow fills it. Release hands it to the popup, which owns
            // it as its Qt parent from the next line on.
            QMenu* submenu = buildPopup(entry, 1, int(position)).release();
            // The flags are passed along because setParent without them would make the submenu an
            // embedded child instead of a popup window.
            submenu->setParent(popup, submenu->windowFlags());
            // A style set on a widget does not pass to its children, so each submenu needs it set
            // again.
            submenu->setStyle(popup->style());
            submenu->setTitle(entry.text);
            submenu->setEnabled(enabled);
            popup->addMenu(submenu);
            continue;
        }
        QAction* action = popup->addAction(entry.text);
        action->setEnabled(enabled);
        if (entry.flags & platform::MenuItem::Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        ShowDefaultItem(*popup, action, entry);
        // The id is captured by value, so the handler does not depend on the entry still being
        // there.
        const std::uint32_t id = entry.id;
        QObject::connect(action, &QAction::triggered, this,
                         [this, id] { sendSkinMessage(m_hWnd, WM_COMMAND, commandParameter(id)); });
    }
}

void CZeltMenuBarCtrl::OnOpenPopup(int index)
{
    CZeltMenuBarButtonCtrl* opened = button(index);
    // One popup at a time: an open message that arrives while another is up is dropped, as is an
    // index out of range.
    if (!opened || !opened->GetHWND() || m_popup)
        return;
    opened->SetCheck(CZeltMenuBarButtonCtrl::kChecked);
    m_openButton = opened;
    // The style outlives the popups that use it.
    MenuPopupStyle style(*m_ownedSkin);
    // The target hears the notifications in this order: loop entered, popup about to show, popup
    // hidden, loop left.
    sendSkinMessage(m_target, WM_ENTERMENULOOP, 1);
    std::unique_ptr<QMenu> popup = buildPopup(m_menu.items[std::size_t(index)], 0, index);
    // Must precede exec, since fillPopup runs as the popup shows and copies this style to the
    // submenus.
    popup->setStyle(&style);
    // Only this popup is filtered; the submenus handle their own events.
    popup->installEventFilter(this);
    m_popup = popup.get();

    QWidget* anchor = opened->GetHWND();
    const QRect area = globalRect(anchor);
    // A right-to-left popup runs from the right and stands under its button's right edge, where
    // it is moved as it shows, once its size is known.
    if (anchor->isRightToLeft()) {
        popup->setLayoutDirection(Qt::RightToLeft);
        m_rightEdge = area.right();
    }
    // bottom() is the last row inside the button, hence the 1: a button at y = 100 and 20 high has
    // its bottom at 119, and the popup starts at 120.
    popup->exec(area.bottomLeft() + QPoint(0, 1));
    // Cleared so that a later left-to-right popup is not moved as it shows.
    m_rightEdge.reset();

    // The popup has closed.
    if (area.contains(QCursor::pos()))
        m_closedByClick = true;
    // The state is reset before the target hears that the loop has ended, so a handler that looks
    // at the bar finds no open popup.
    m_popup = nullptr;
    opened->SetCheck(0);
    m_openButton = nullptr;
    sendSkinMessage(m_target, WM_EXITMENULOOP, 1);
}

bool CZeltMenuBarCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup.data())
        return filterPopup(event);
    return CZeltWindowImpl::eventFilter(watched, event);
}

bool CZeltMenuBarCtrl::filterPopup(QEvent* event)
{
    if (event->type() == QEvent::Show && m_rightEdge) {
        // The edge is the last column inside the button: with an edge of 299 and a width of 120
        // the popup moves to 180 and covers 180 to 299.
        m_popup->move(*m_rightEdge + 1 - m_popup->width(), m_popup->y());
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QAction* active = m_popup->activeAction();
        // Right on an entry with a submenu is left to QMenu, which opens it.
        const bool opensSubmenu = key == Qt::Key_Right && active && active->menu();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && !opensSubmenu) {
            const int count = buttonCount();
            const int current = indexOf(m_openButton);
            if (current >= 0 && count > 0) {
                // Wraps at both ends: with three buttons, Left from 0 gives (0 + 3 - 1) % 3 = 2,
                // and Right from 2 gives 0.
                const int next =
                    key == Qt::Key_Left ? (current + count - 1) % count : (current + 1) % count;
                switchPopup(next, true);
                return true;
            }
        }
        return false;
    }
    // An open popup grabs the mouse, so the buttons may not see these moves; the screen position
    // is compared with their areas instead.
    if (event->type() == QEvent::MouseMove) {
        const QPoint point = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_keyboardSwitch) {
            const QPoint moved = point - m_switchCursor;
            // The distance is cut to a whole number: a move of (2, 2), about 2.8, is still
            // ignored, while (3, 0) ends the keyboard's hold.
            if (int(std::hypot(moved.x(), moved.y())) <= int(kSwitchSlack))
                return false;
            m_keyboardSwitch = false;
        }
        if (m_openButton && globalRect(m_openButton->GetHWND()).contains(point))
            return false;
        for (int i = 0; i < buttonCount(); ++i) {
            QWidget* widget = m_buttons[std::size_t(i)]->GetHWND();
            if (widget && globalRect(widget).contains(point)) {
                switchPopup(i, false);
                break;
            }
        }
    }
    return false;
}

} // namespace ostrel
