/*
 * Hosts a step bar on a widget and passes its paint events to the skin. Attaching, whether through
 * Create or directly, clears the border, makes and loads the theme's skin and then sizes the
 * widget to it. The step counters are plain state that the skin reads back while drawing, so a
 * change shows only at the next paint, which the owner requests with a command message.
 */
#include "ostrel/controls/stepbarctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

namespace ostrel {

namespace {

constexpr std::uint32_t kBorder = 0x00800000;

} // namespace

CZeltStepBarCtrl::~CZeltStepBarCtrl()
{
    // The widget is detached while the skin still exists. The base's pointer is then cleared
    // because the owned skin is destroyed before the base class's destructor runs.
    UnsubclassWindow(true);
    m_skin = nullptr;
}

QWidget* CZeltStepBarCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                  std::uint32_t style, std::uint32_t extendedStyle)
{
    QWidget* widget = CZeltWindow::Create(QStringLiteral("StepBar"), parent, rectangle, QString(),
                                          id, style, extendedStyle);
    // SubclassWindow does the attaching, so it has to start from a control without a widget.
    m_hWnd = nullptr;
    if (!widget || !SubclassWindow(widget)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

QWidget* CZeltStepBarCtrl::Create(const QString&, QWidget*, const QRect&, const QString&,
                                  std::uint32_t, std::uint32_t, std::uint32_t)
{
    return nullptr;
}

bool CZeltStepBarCtrl::SubclassWindow(QWidget* widget)
{
    if (!CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(widget, windowStyle(widget) & ~kBorder);
    // Without tracking, moves arrive only while a button is held, and the hot state could miss
    // them.
    widget->setMouseTracking(true);
    // The skin must be loaded before sizing, which measures its pieces.
    SetButtonSkin();
    SizeToContent();
    return true;
}

void CZeltStepBarCtrl::SetSkin(CZeltStepBarSkin* skin)
{
    // SetButtonSkin hands the owned skin back in; resetting to the same pointer would delete the
    // skin about to be used.
    if (skin != m_ownedSkin.get())
        m_ownedSkin.reset(skin);
    CZeltWindowImpl::SetSkin(skin);
}

void CZeltStepBarCtrl::SetButtonSkin()
{
    const CZeltStepBarSkinDef definition = CZeltStepBarSkin::stepBarDefinition();
    // This also changes the class-wide default, so step-bar skins constructed later start with
    // these pieces.
    CZeltStepBarSkin::SetDefaultSkinDef(definition);
    CZeltStepBarSkin* skin = m_ownedSkin ? m_ownedSkin.get() : new CZeltStepBarSkin;
    skin->SetSkinDef(definition);
    skin->Load(true);
    SetSkin(skin);
}

void CZeltStepBarCtrl::SetToolTipText(const QString& text)
{
    if (m_hWnd)
        m_hWnd->setToolTip(text);
}

void CZeltStepBarCtrl::SizeToContent()
{
    if (!m_hWnd)
        return;
    const CZeltStepBarStateSkin* state = m_skin ? &m_skin->state() : nullptr;
    const CZeltBitmap* sizer = nullptr;
    if (state)
        sizer = state->track() ? state->track() : state->fill() ? state->fill() : state->right();
    resizeChild(m_hWnd, QSize(pieceWidth(sizer), pieceHeight(sizer)));
}

bool CZeltStepBarCtrl::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // Only the first event after entering repaints; further moves find the flag set.
        if (!m_hot) {
            m_hot = true;
            m_hWnd->update();
        }
        return false;
    case QEvent::Leave:
        m_hot = false;
        m_hWnd->update();
        return false;
    default:
        break;
    }
    return CZeltWindowImpl::WindowProc(event);
}

bool CZeltStepBarCtrl::OnMessage(platform::MessageEvent* message)
{
    if (message->message() == WM_COMMAND) {
        const std::uint64_t command = message->wParam();
        // The low 16 bits carry the id and the next 16 the code, so the repaint command is 1 ×
        // 65536 + 12367 = 77903. Other commands are answered with 1 as well, but repaint nothing.
        if ((command & 0xFFFF) == kStepBarRepaintId
            && ((command >> 16) & 0xFFFF) == kStepBarRepaintCode)
            m_hWnd->update();
        message->setResult(1);
        return true;
    }
    return CZeltWindowImpl::OnMessage(message);
}

void CZeltStepBarCtrl::OnPaint(QPaintEvent*)
{
    // The picture depends on the steps, so it is drawn anew at every paint.
    DeleteBackBuffer();
    QPainter painter(m_hWnd);
    if (SkinIsValid())
        DrawBackBuffer(painter, m_hWnd->rect(), m_hWnd->rect());
    else
        DrawPlaceHolder(painter);
    m_lastDrawn = m_state;
}

} // namespace ostrel
