/*
 * Keeps a skinned strip on a widget and lets it act as the go-between for the controls placed on
 * it. Painting goes through the base class's back buffer while the skin is valid and through a
 * placeholder otherwise. A message that invalidates the buffer drops it and asks for a new paint,
 * and a child's command travels to the parent and its answer travels back.
 */
#include "ostrel/controls/barstaticctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::uint32_t SS_OWNERDRAW = 0xD;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;

} // namespace

QWidget* CZeltBarStaticCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                    std::uint32_t style, std::uint32_t extendedStyle)
{
    QWidget* widget = CZeltWindowImpl::Create(QStringLiteral("Static"), parent, rectangle,
                                              QString(), id, style, extendedStyle);
    if (widget)
        setWindowStyle(widget, windowStyle(widget) | SS_OWNERDRAW);
    return widget;
}

QWidget* CZeltBarStaticCtrl::Create(const QString&, QWidget*, const QRect&, const QString&,
                                    std::uint32_t, std::uint32_t, std::uint32_t)
{
    // The form by class name is refused. The public overload calls the base class's version by its
    // qualified name, so it does not end up here.
    return nullptr;
}

bool CZeltBarStaticCtrl::SubclassWindow(QWidget* widget)
{
    if (!CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(widget, (windowStyle(widget) & ~SS_OWNERDRAW) | WS_CLIPSIBLINGS);
    return true;
}

void CZeltBarStaticCtrl::SizeToContent()
{
    if (!m_hWnd || !m_skin)
        return;
    int tallest = 0;
    int widest = 0;
    // The largest piece sets the thickness: heights of 20, 24 and 22 make a horizontal strip 300
    // wide into 300 by 24.
    for (const CZeltBitmap* piece : {m_skin->start(), m_skin->middle(), m_skin->end()}) {
        tallest = std::max(tallest, pieceHeight(piece));
        widest = std::max(widest, pieceWidth(piece));
    }
    const bool horizontal = m_skin->skinDef().m_nHorizontal != 0;
    if (horizontal && tallest > 0)
        resizeChild(m_hWnd, QSize(m_hWnd->width(), tallest));
    else if (!horizontal && widest > 0)
        resizeChild(m_hWnd, QSize(widest, m_hWnd->height()));
}

bool CZeltBarStaticCtrl::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case WM_COMMAND:
        // The commands of the controls on the strip go on to its parent.
        message->setResult(sendSkinMessage(m_hWnd->parentWidget(), WM_COMMAND, message->wParam(),
                                           message->lParam()));
        return true;
    case WM_SKIN_INVALIDATEBACKBUFFER:
        // The update only queues a paint, so the buffer is gone before that paint runs although it
        // is deleted second.
        m_hWnd->update();
        DeleteBackBuffer();
        return true;
    default:
        return CZeltWindowImpl::OnMessage(message);
    }
}

void CZeltBarStaticCtrl::OnPaint(QPaintEvent* event)
{
    QPainter painter(m_hWnd);
    if (SkinIsValid())
        DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
    else
        DrawPlaceHolder(painter);
}

} // namespace ostrel
