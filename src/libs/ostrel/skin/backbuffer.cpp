#include "ostrel/skin/backbuffer.h"

#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltgraphics.h"
#include "ostrel/skin/zeltwindow.h"

#include <QPainter>

namespace ostrel {

namespace {

/// A skinned widget lets its picture go when it moves or is to be painted anew, and draws it
/// again at its next paint. A child that is drawn before that asks it for the part behind
/// itself, which draws the picture at once: true when it did.
bool drawnByAncestor(QWidget* ancestor, QWidget* child, QPainter& painter, const QRect& rectangle)
{
    if (!ancestor->property(kWindowObjectProperty).value<void*>())
        return false;
    SkinPaint paint{&painter, rectangle};
    sendSkinMessage(ancestor, WM_SKIN_REPAINT, pointerParameter(child),
                    std::int64_t(pointerParameter(&paint)));
    return !CZeltBackBuffer::publishedBuffer(ancestor).isNull();
}

} // namespace

// The owner drops the buffer and its property while it is whole; the client is gone here.
CZeltBackBuffer::~CZeltBackBuffer() = default;

QImage CZeltBackBuffer::publishedBuffer(const QWidget* widget)
{
    return widget ? widget->property(kBackBufferProperty).value<QImage>() : QImage();
}

bool CZeltBackBuffer::DrawsMirrored() const
{
    const QWidget* window = m_client ? m_client->GetHWND() : nullptr;
    return window && window->isRightToLeft() && !m_keepsOrientation;
}

void CZeltBackBuffer::CreateBackBuffer(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    QImage buffer(width, height, QImage::Format_RGB32);
    if (buffer.isNull())
        return;
    {
        QPainter painter(&buffer);
        DrawParentBackBuffer(painter, QRect(0, 0, width, height));
        // What lies behind stays as it is; the client's own drawing is mirrored.
        if (DrawsMirrored())
            CZeltGraphics::MirrorDrawing(painter, width);
        CZeltGraphics graphics(painter);
        m_client->Draw(&graphics, width, height);
    }
    m_buffer = buffer;
    if (QWidget* window = m_client->GetHWND())
        window->setProperty(kBackBufferProperty, m_buffer);
}

void CZeltBackBuffer::DeleteBackBuffer()
{
    m_buffer = QImage();
    if (QWidget* window = m_client ? m_client->GetHWND() : nullptr;
        window && window->property(kBackBufferProperty).isValid())
        window->setProperty(kBackBufferProperty, QVariant());
}

void CZeltBackBuffer::DrawBackBuffer(QPainter& painter, const QRect& client, const QRect& paint)
{
    if (m_buffer.isNull()) {
        DeleteBackBuffer();
        CreateBackBuffer(client.width(), client.height());
    }
    painter.drawImage(paint.topLeft(), m_buffer, paint);
}

void CZeltBackBuffer::DrawBackBufferPart(QPainter& painter, const QRect& client,
                                         const QRect& source, const QRect& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    if (m_buffer.isNull())
        CreateBackBuffer(client.width(), client.height());
    if (source.size() == destination.size()) {
        painter.drawImage(destination.topLeft(), m_buffer, source);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(destination, m_buffer, source);
    painter.restore();
}

void CZeltBackBuffer::DrawParentBackBuffer(QPainter& painter, const QRect& rectangle)
{
    QWidget* window = m_client->GetHWND();
    if (!window)
        return;
    QWidget* source = nullptr;
    QImage buffer;
    if (m_background) {
        source = m_background;
        buffer = publishedBuffer(source);
        if (buffer.isNull()) {
            source->repaint();
            buffer = publishedBuffer(source);
        }
    } else {
        for (QWidget* ancestor = window->parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            buffer = publishedBuffer(ancestor);
            if (!buffer.isNull()) {
                source = ancestor;
                break;
            }
            if (drawnByAncestor(ancestor, window, painter, rectangle))
                return;
            // A widget that fills its own background hides whatever lies behind it.
            if (ancestor->autoFillBackground()) {
                painter.fillRect(rectangle, ancestor->palette().window());
                return;
            }
        }
    }
    if (buffer.isNull()) {
        painter.fillRect(rectangle, window->palette().window());
        return;
    }
    QPoint origin = window->mapTo(source->window(), rectangle.topLeft());
    origin -= source->mapTo(source->window(), QPoint(0, 0));
    painter.drawImage(rectangle.topLeft(), buffer, QRect(origin, rectangle.size()));
}

} // namespace ostrel
