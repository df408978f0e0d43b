/*
 * Paints a static text control, either from its skin's back buffer or, without a valid skin, as
 * plain text over the parent's background. The window style decides the text's flags, and an
 * optional vertical alignment narrows the area it is drawn in. The control also answers repaint
 * requests from skinned children by copying the part of its own buffer that lies behind them.
 */
#include "ostrel/controls/staticctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QLabel>

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::uint32_t kAlignmentBits = 0x3;
constexpr std::uint32_t kRightBit = 0x2;
constexpr std::uint32_t kCenterBit = 0x1;
// This includes both alignment bits, but textFormat tests those first, so only 0x8 leads to its
// single-line branch. A style with none of these bits wraps.
constexpr std::uint32_t kSingleLineBits = 0xB;
constexpr std::uint32_t kNoPrefix = 0x80;
constexpr COLORREF kDisabledText = 0x00CECECE;

/// The widget's text: a label's, else its window title.
QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return widget->windowTitle();
}

} // namespace

QWidget* CZeltStaticCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                 std::uint32_t style, std::uint32_t extendedStyle)
{
    // The qualified call goes to the base directly; the overload below that takes a class name
    // creates nothing, whatever it is given.
    return CZeltWindowImpl::Create(QStringLiteral("Static"), parent, rectangle, QString(), id,
                                   style, extendedStyle);
}

QWidget* CZeltStaticCtrl::Create(const QString&, QWidget*, const QRect&, const QString&,
                                 std::uint32_t, std::uint32_t, std::uint32_t)
{
    return nullptr;
}

void CZeltStaticCtrl::SetTextAlignment(std::uint32_t alignment)
{
    // The value is added to a style whose two low bits were just cleared, so it has to lie between
    // 0 and 3: 2 applied to 0x81 gives 0x82.
    if (m_hWnd)
        setWindowStyle(m_hWnd, (windowStyle(m_hWnd) & ~kAlignmentBits) + alignment);
}

int CZeltStaticCtrl::textFormat(std::uint32_t style)
{
    // Text that may wrap starts at the top; only a single line is centred vertically.
    int format = 0;
    // Right is tested before centre, so a style with both low bits set is aligned right.
    if (style & kRightBit)
        format = Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
    else if (style & kCenterBit)
        format = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    else if (style & kSingleLineBits)
        format = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    else
        format = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    if (!(style & kNoPrefix))
        format |= Qt::TextShowMnemonic;
    return format;
}

QRect CZeltStaticCtrl::alignedTextArea(QRect area, EVerticalAlignment alignment, int textHeight)
{
    int top = area.top();
    int bottom = area.top() + area.height();
    if (alignment == kAlignBottom) {
        // For an area of 40 from 0 and text of 16, bottom alignment gives rows 24 to 40 and
        // centring gives 12 to 28. Text taller than the area leaves the area as it is, since
        // neither edge may move outward.
        top = std::max(top, bottom - textHeight);
    } else if (alignment == kAlignCentre) {
        const int centre = (top + bottom) / 2;
        const int half = textHeight / 2;
        top = std::max(top, centre - half);
        bottom = std::min(bottom, centre + half);
    }
    return QRect(area.left(), top, area.width(), std::max(0, bottom - top));
}

int CZeltStaticCtrl::GetTextHeight() const
{
    if (!m_hWnd)
        return 0;
    const QFontMetrics metrics(m_hWnd->font());
    // Measured with the flags and the width that paintText uses, so wrapped lines count as they
    // will be drawn.
    return metrics.boundingRect(m_hWnd->rect(), textFormat(windowStyle(m_hWnd)), textOf(m_hWnd))
        .height();
}

bool CZeltStaticCtrl::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case WM_SKIN_INVALIDATEBACKBUFFER:
        // update() only schedules a paint, so the old buffer is already gone when that paint runs.
        m_hWnd->update();
        DeleteBackBuffer();
        return true;
    case WM_SKIN_REPAINT:
        OnRepaint(message);
        return true;
    default:
        return false;
    }
}

void CZeltStaticCtrl::OnPaint(QPaintEvent* event)
{
    QPainter painter(m_hWnd);
    if (SkinIsValid()) {
        // Only the exposed part is copied from the buffer, and paintText is not called on this
        // path.
        DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
        return;
    }
    paintParentBackground(m_hWnd, painter, m_hWnd->rect());
    paintText(painter);
}

void CZeltStaticCtrl::paintText(QPainter& painter)
{
    const int format = textFormat(windowStyle(m_hWnd));
    QRect area = m_hWnd->rect();
    if (m_verticalAlignment != kAlignNone)
        area = alignedTextArea(area, m_verticalAlignment, GetTextHeight());
    painter.setPen(colorFromColorRef(m_hWnd->isEnabled() ? m_textColour : kDisabledText));
    painter.setFont(m_hWnd->font());
    // The style's alignment is the leading one: the right side in a right-to-left window.
    painter.setLayoutDirection(m_hWnd->layoutDirection());
    CZeltGraphics::DrawUprightText(painter, area, format, textOf(m_hWnd));
}

void CZeltStaticCtrl::OnRepaint(platform::MessageEvent* message)
{
    auto* child = parameterPointer<QWidget>(message->wParam());
    auto* paint = parameterPointer<SkinPaint>(std::uint64_t(message->lParam()));
    if (!m_skin || !child || !paint || !paint->painter)
        return;
    // The child's area is moved into this control's coordinates to find the part of the buffer
    // behind it: for a child at (20, 30), its area at (0, 0) maps to (20, 30). The drawing still
    // goes to the child's own coordinates. mapTo needs the child to be a descendant of this
    // window.
    const QRect mapped(child->mapTo(m_hWnd, paint->rcPaint.topLeft()), paint->rcPaint.size());
    DrawBackBufferPart(*paint->painter, m_hWnd->rect(), mapped, paint->rcPaint);
}

} // namespace ostrel
