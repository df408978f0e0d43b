#include "ostrel/controls/anistaticctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

namespace ostrel {

namespace {

constexpr std::uint32_t SS_OWNERDRAW = 0xD;
constexpr std::uint32_t kClipping = 0x06000000;

} // namespace

CZeltAniStaticSkinDef CZeltAniStaticSkin::m_DefaultSkinDef;

CZeltAniStaticSkin::CZeltAniStaticSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

CZeltAniStaticSkin::~CZeltAniStaticSkin()
{
    Unload();
}

void CZeltAniStaticSkin::SetDefaultSkinDef(const CZeltAniStaticSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltAniStaticSkin::Load()
{
    Unload();
    const std::uint32_t first = m_SkinDef.m_nFirstId;
    const std::uint32_t last = m_SkinDef.m_nLastId;
    if (first != 0 && last != 0 && first <= last) {
        for (std::uint32_t id = first; id <= last; ++id) {
            CZeltBitmap* frame = nullptr;
            if (loadPiece(frame, id, m_SkinDef.m_nNoMirror == 0) && frame)
                m_frames.push_back(frame);
        }
    }
    Validate();
}

void CZeltAniStaticSkin::Unload()
{
    for (CZeltBitmap*& frame : m_frames)
        releasePiece(frame);
    m_frames.clear();
}

void CZeltAniStaticSkin::Validate()
{
    const bool named = m_SkinDef.m_nFirstId != 0 || m_SkinDef.m_nLastId != 0;
    const bool valid = named && m_SkinDef.m_nInterval > 0 && !m_frames.empty();
    m_validity = valid ? kValid : kInvalid;
}

const CZeltBitmap* CZeltAniStaticSkin::frame(std::uint32_t index) const
{
    return index < m_frames.size() ? m_frames[index] : nullptr;
}

void CZeltAniStaticSkin::Draw(CZeltWindow* window, CZeltGraphics* graphics, int, int)
{
    QWidget* widget = window ? window->GetHWND() : nullptr;
    if (!widget || !graphics)
        return;
    paintParentBackground(widget, graphics->painter(), widget->rect());
    const auto* control = dynamic_cast<const CZeltAniStaticCtrl*>(window);
    if (const CZeltBitmap* shown = control ? frame(control->GetCurrentFrame()) : nullptr)
        graphics->DrawImage(shown, widget->rect(),
                            QRect(0, 0, shown->GetWidth(), shown->GetHeight()));
}

CZeltAniStaticCtrl::CZeltAniStaticCtrl()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

QWidget* CZeltAniStaticCtrl::Create(QWidget* parent, const QRect& rectangle, std::uint32_t id,
                                    std::uint32_t style, std::uint32_t extendedStyle)
{
    QWidget* widget = CZeltWindowImpl::Create(QStringLiteral("Static"), parent, rectangle,
                                              QString(), id, style, extendedStyle);
    if (widget)
        setWindowStyle(widget, windowStyle(widget) | SS_OWNERDRAW);
    return widget;
}

QWidget* CZeltAniStaticCtrl::Create(const QString&, QWidget*, const QRect&, const QString&,
                                    std::uint32_t, std::uint32_t, std::uint32_t)
{
    return nullptr;
}

bool CZeltAniStaticCtrl::SubclassWindow(QWidget* widget)
{
    if (!CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(widget, windowStyle(widget) | kClipping | SS_OWNERDRAW);
    return true;
}

QWidget* CZeltAniStaticCtrl::UnsubclassWindow(bool force)
{
    m_timer.stop();
    return CZeltWindowImpl::UnsubclassWindow(force);
}

void CZeltAniStaticCtrl::StartAnimation()
{
    if (!m_hWnd || !m_skin)
        return;
    m_currentFrame = 0;
    DeleteBackBuffer();
    m_hWnd->update();
    m_timer.start(std::max(0, m_skin->skinDef().m_nInterval));
}

void CZeltAniStaticCtrl::StopAnimation()
{
    if (m_hWnd)
        m_timer.stop();
}

void CZeltAniStaticCtrl::SizeToContent()
{
    if (!m_hWnd || !m_skin)
        return;
    if (const CZeltBitmap* first = m_skin->frame(0))
        resizeChild(m_hWnd, QSize(first->GetWidth(), first->GetHeight()));
}

void CZeltAniStaticCtrl::OnTimer()
{
    if (!m_hWnd || !m_skin)
        return;
    // The interval is read at every step, so that a changed one applies from the next.
    m_timer.start(std::max(0, m_skin->skinDef().m_nInterval));
    if (!SkinIsValid())
        return;
    if (++m_currentFrame >= m_skin->GetFrameCount())
        m_currentFrame = 0;
    DeleteBackBuffer();
    m_hWnd->update();
}

bool CZeltAniStaticCtrl::WindowProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Resize:
        DeleteBackBuffer();
        return false;
    default:
        return false;
    }
}

void CZeltAniStaticCtrl::OnPaint(QPaintEvent*)
{
    QPainter painter(m_hWnd);
    if (SkinIsValid())
        DrawBackBuffer(painter, m_hWnd->rect(), m_hWnd->rect());
    else
        DrawPlaceHolder(painter);
}

} // namespace ostrel
