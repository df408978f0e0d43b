/*
 * Gives a line edit a gradient outline and lets its parent's background show behind the text.
 * Attaching strips the edit's frame and fill and creates the skin; WindowProc then sends paint
 * events to paintEdit, which layers the parent's background, the edit's own painting and the
 * outline.
 */
#include "ostrel/controls/editctrl.h"

#include "ostrel/controls/skinpieces.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace ostrel {

namespace {

constexpr std::uint32_t kClippingAndBorder = 0x06800000;

} // namespace

const CZeltEditSkinDef CZeltEditSkin::m_DefaultSkinDef{};

CZeltEditSkin::CZeltEditSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltEditSkin::SetSkinDef(CZeltEditSkinDef definition)
{
    m_SkinDef = definition;
}

void CZeltEditSkin::Validate()
{
    m_validity = kValid;
}

void CZeltEditSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height)
{
    QWidget* widget = window ? window->GetHWND() : nullptr;
    if (!widget || !graphics)
        return;
    const QSize client = widget->contentsRect().size();
    const QSize corner((width - client.width()) / 2, (height - client.height()) / 2);
    drawGradientOutline(*graphics, QSize(width, height), corner, m_SkinDef.m_clrOutlineTop,
                        m_SkinDef.m_clrOutlineBottom);
}

CZeltEditCtrl::CZeltEditCtrl() = default;

CZeltEditCtrl::~CZeltEditCtrl()
{
    // m_ownedSkin is destroyed before the base class is, so the control detaches here and drops
    // its pointer to the skin first.
    UnsubclassWindow(true);
    m_skin = nullptr;
}

bool CZeltEditCtrl::SubclassWindow(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || !CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(edit, windowStyle(edit) | kClippingAndBorder);
    edit->setFrame(false);
    edit->setAutoFillBackground(false);
    // With an opaque base colour the edit's own painting would cover the parent's background drawn
    // before it.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
    m_ownedSkin.reset(new CZeltEditSkin);
    m_ownedSkin->Load();
    SetSkin(m_ownedSkin.get());
    return true;
}

bool CZeltEditCtrl::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        return paintEdit(static_cast<QPaintEvent*>(event));
    case QEvent::Resize:
        // The outline follows the edit's size.
        DeleteBackBuffer();
        return false;
    default:
        return false;
    }
}

bool CZeltEditCtrl::paintEdit(QPaintEvent* event)
{
    if (m_painting)
        return false;
    m_graphicalState = m_hWnd->isEnabled() ? kEditEnabled : kEditDisabled;
    const QRect whole = m_hWnd->rect();
    {
        // The inner scope ends this painter before the edit opens its own on the same widget.
        QPainter background(m_hWnd);
        paintParentBackground(m_hWnd, background, whole);
    }
    // The edit paints its text, caret and selection over that background.
    m_painting = true;
    // Sending the event re-enters WindowProc; with m_painting set, paintEdit returns false there
    // and the edit paints itself instead of recursing.
    QCoreApplication::sendEvent(m_hWnd, event);
    m_painting = false;
    QPainter outline(m_hWnd);
    if (!SkinIsValid()) {
        DrawPlaceHolder(outline);
        return true;
    }
    // Only the outermost one-pixel ring may be drawn, so the buffer leaves the text alone: of 100
    // by 20 pixels the inner 98 by 18 stay untouched.
    outline.setClipRegion(QRegion(whole) - QRegion(whole.adjusted(1, 1, -1, -1)));
    DrawBackBuffer(outline, whole, whole);
    return true;
}

} // namespace ostrel
