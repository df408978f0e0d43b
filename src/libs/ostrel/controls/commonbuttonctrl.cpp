#include "ostrel/controls/commonbuttonctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

#include <QPushButton>

namespace ostrel {

namespace {

/// The button-type bits that a common button drops: it becomes a plain push button.
constexpr std::uint32_t kButtonTypeBits = 0x1 | 0x2 | 0x8;
constexpr std::uint32_t kSameIcon = 0xFFFFFFFF;

} // namespace

CZeltCommonButtonCtrl::CZeltCommonButtonCtrl() = default;

CZeltCommonButtonCtrl::~CZeltCommonButtonCtrl()
{
    // Detached first, so that no event of the widget reaches the skin as it goes.
    UnsubclassWindow(true);
    SetSkin(nullptr);
}

QWidget* CZeltCommonButtonCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                       std::uint32_t style, std::uint32_t extendedStyle,
                                       ECommonButtonSize size)
{
    QWidget* widget = CZeltWindow::Create(QStringLiteral("Button"), parent, rectangle, QString(),
                                          id, style, extendedStyle);
    m_hWnd = nullptr;
    if (!widget || !SubclassWindow(widget, size)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

bool CZeltCommonButtonCtrl::SubclassWindow(QWidget* control)
{
    return SubclassWindow(control, kCommonButtonMedium);
}

bool CZeltCommonButtonCtrl::SubclassWindow(QWidget* control, ECommonButtonSize size)
{
    if (!control || m_hWnd)
        return false;
    m_controlId = controlId(control);
    if (!CZeltButtonImpl::SubclassWindow(control))
        return false;
    setWindowStyle(control, windowStyle(control) & ~kButtonTypeBits);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setDefault(false);
        button->setAccessibleName(button->text());
    }
    makeSkin(size);
    return true;
}

void CZeltCommonButtonCtrl::makeSkin(ECommonButtonSize size)
{
    const ThemeResourceScope theme;
    m_ownedSkin.reset(new CZeltCommonButtonSkin);
    m_ownedSkin->SetSkinDef(CZeltCommonButtonSkin::defaultOf(size));
    m_ownedSkin->Load();
    SetSkin(m_ownedSkin.get());
    SizeToContent();
}

QWidget* CZeltCommonButtonCtrl::UnsubclassWindow(bool force)
{
    return CZeltButtonImpl::UnsubclassWindow(force);
}

void CZeltCommonButtonCtrl::SetButtonIcon(std::uint32_t iconId, std::uint32_t disabledIconId,
                                          int keepUnmirrored)
{
    if (!m_ownedSkin)
        return;
    m_ownedSkin->SetButtonIcon(iconId, disabledIconId == kSameIcon ? iconId : disabledIconId,
                               keepUnmirrored);
    repaint();
}

void CZeltCommonButtonCtrl::SizeToContent()
{
    if (!m_hWnd)
        return;
    const CZeltBitmap* background =
        m_ownedSkin ? m_ownedSkin->state(kCommonFocused).background() : nullptr;
    resizeChild(m_hWnd, QSize(pieceWidth(background), pieceHeight(background)));
}

ECommonButtonState CZeltCommonButtonCtrl::graphicalStateOf(bool enabled, bool focused, bool pushed,
                                                           bool hot)
{
    if (!enabled)
        return kCommonDisabled;
    if (focused)
        return pushed && hot ? kCommonFocusedPressed : hot ? kCommonFocusedHot : kCommonFocused;
    return pushed && hot ? kCommonPressed : hot ? kCommonHot : kCommonNormal;
}

bool CZeltCommonButtonCtrl::OnKeyDown(QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter)
        return CZeltButtonImpl::OnKeyDown(key);
    if (!key->isAutoRepeat() && m_hWnd->isEnabled())
        postClick();
    return true;
}

void CZeltCommonButtonCtrl::OnPaint(QPaintEvent* event)
{
    m_graphicalState = graphicalStateOf(m_hWnd->isEnabled(), (m_state & kFocused) != 0,
                                        (m_state & kPushed) != 0, m_hot);
    paintButton(event);
}

} // namespace ostrel
