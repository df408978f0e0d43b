#pragma once

#include "ostrel/skin/backbuffer.h"
#include "ostrel/skin/baseskin.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace ostrel {

/// The dynamic property through which a widget names the skinned window attached to it.
inline constexpr char kWindowObjectProperty[] = "GWLP_USERDATA";

/// The stock widget of a window class ("Button", "Static", "Edit"...) for a style, as dialog
/// templates make them; a plain widget for a class that has none.
KAVREL_EXPORT QWidget* createStockWidget(const QString& className, std::uint32_t style,
                                         const QString& text, QWidget* parent);

/// Sends WM_SKIN_INVALIDATEBACKBUFFER to every skinned widget within, and has each repainted.
KAVREL_EXPORT void invalidateSkinnedChildren(QWidget* widget);

/// The base of every skinned window: the widget it is attached to, whose events it sees first.
class KAVREL_EXPORT CZeltWindow : public QObject
{
public:
    QWidget* GetHWND() const { return m_hWnd; }

    /// Makes the stock widget of the class at the rectangle, with its id and style.
    virtual QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                            const QString& windowName, std::uint32_t id, std::uint32_t style,
                            std::uint32_t extendedStyle = 0);

protected:
    /// The stock widget of the class at the rectangle, with its id and style, not yet shown.
    static QWidget* makeWidget(const QString& className, QWidget* parent, const QRect& rectangle,
                               const QString& windowName, std::uint32_t id, std::uint32_t style);
    /// Shows a widget that has a parent when its style is visible.
    static void showAsStyled(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// True when the event was handled; false hands it to the widget's own handling.
    virtual bool WindowProc(QEvent* event) = 0;
    /// The messages among the events; false for the others.
    static platform::MessageEvent* messageOf(QEvent* event);

    QPointer<QWidget> m_hWnd;
};

/// Attaches to a widget, paints it only through a back buffer that its skin draws, and serves
/// its skinned children the background under them.
template<typename Skin>
class CZeltWindowImpl : public CZeltWindow, public CZeltBackBuffer, public CZeltBackBufferClient
{
public:
    CZeltWindowImpl()
        : CZeltBackBuffer(this)
    {}
    /// Detaches, so that the widget's next event does not reach a deleted object.
    ~CZeltWindowImpl() override
    {
        DeleteBackBuffer();
        UnsubclassWindow(true);
    }

    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t = 0) override
    {
        QWidget* widget = makeWidget(className, parent, rectangle, windowName, id, style);
        m_hWnd = nullptr;
        if (!widget || !SubclassWindow(widget)) {
            delete widget;
            return nullptr;
        }
        // Shown once attached: a parent that looks at its children as they are polished, as a
        // skinned frame gives its plain labels a background, knows this one for a skinned window.
        showAsStyled(widget);
        return widget;
    }
    virtual void SetSkin(Skin* skin) { m_skin = skin; }
    Skin* GetSkin() const { return m_skin; }
    virtual bool SkinIsValid() { return m_skin && m_skin->IsValid(); }
    const QImage& GetBackBuffer() const { return buffer(); }

    /// False when already attached to a live widget, or for no widget.
    virtual bool SubclassWindow(QWidget* widget)
    {
        if (m_hWnd || !widget)
            return false;
        m_previousUserData = widget->property(kWindowObjectProperty);
        widget->setProperty(kWindowObjectProperty, QVariant::fromValue(static_cast<void*>(this)));
        widget->installEventFilter(this);
        m_hWnd = widget;
        return true;
    }
    /// Null when not attached, or, unless forced, when another object attached on top since.
    virtual QWidget* UnsubclassWindow(bool force)
    {
        QWidget* widget = m_hWnd;
        if (!widget)
            return nullptr;
        if (!force && widget->property(kWindowObjectProperty).value<void*>() != this)
            return nullptr;
        DeleteBackBuffer();
        widget->removeEventFilter(this);
        if (widget->property(kWindowObjectProperty).value<void*>() == this)
            widget->setProperty(kWindowObjectProperty, m_previousUserData);
        m_hWnd = nullptr;
        return widget;
    }

    QWidget* GetHWND() const override { return m_hWnd; }
    void Draw(CZeltGraphics* graphics, int width, int height) override
    {
        if (m_skin)
            m_skin->Draw(this, graphics, width, height);
    }

protected:
    bool WindowProc(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            OnPaint(static_cast<QPaintEvent*>(event));
            return true;
        case QEvent::Resize:
        case QEvent::Move:
            DeleteBackBuffer();
            return false;
        default:
            break;
        }
        if (platform::MessageEvent* message = messageOf(event))
            return OnMessage(message);
        return false;
    }
    virtual bool OnMessage(platform::MessageEvent* message)
    {
        switch (message->message()) {
        case WM_SKIN_INVALIDATEBACKBUFFER:
            DeleteBackBuffer();
            return true;
        case WM_SKIN_REPAINT:
            OnRepaint(message);
            return true;
        default:
            return false;
        }
    }
    virtual void OnPaint(QPaintEvent* event)
    {
        QPainter painter(m_hWnd);
        if (SkinIsValid())
            DrawBackBuffer(painter, m_hWnd->rect(), event->rect());
    }
    /// Paints the part of this buffer that lies under the requesting child into its painter.
    virtual void OnRepaint(platform::MessageEvent* message)
    {
        auto* child = parameterPointer<QWidget>(message->wParam());
        auto* paint = parameterPointer<SkinPaint>(std::uint64_t(message->lParam()));
        if (!SkinIsValid() || !child || !paint || !paint->painter)
            return;
        const QRect mapped(child->mapTo(m_hWnd, paint->rcPaint.topLeft()), paint->rcPaint.size());
        DrawBackBufferPart(*paint->painter, m_hWnd->rect(), mapped, paint->rcPaint);
    }
    /// The outline of the widget along its outermost pixels, and one diagonal.
    void DrawPlaceHolder(QPainter& painter) const
    {
        const QRect r = m_hWnd->rect();
        painter.drawPolyline(QPolygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                       r.topLeft(), r.bottomRight()}));
    }
    void repaint()
    {
        DeleteBackBuffer();
        if (m_hWnd)
            m_hWnd->update();
    }
    /// Drops this buffer and those of the skinned widgets within, whose backgrounds came from it.
    void repaintWithChildren()
    {
        repaint();
        if (m_hWnd)
            invalidateSkinnedChildren(m_hWnd);
    }

    Skin* m_skin = nullptr;
    QVariant m_previousUserData;
};

} // namespace ostrel
