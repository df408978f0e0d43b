/*
 * Collects pictures in an image buffer that lies over a window and is painted from there. of()
 * finds the layer among the window's children or makes it; draw() writes into the buffer and asks
 * for a repaint, and paintEvent() copies just the exposed part. fit() runs on construction, before
 * each draw and when the window is resized, so the buffer covers the layer before anything is
 * drawn.
 */
#include "ostrel/imaging/staticcanvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace ostrel {

namespace {

constexpr char kCanvasName[] = "ostrelStaticCanvas";

} // namespace

StaticCanvas::StaticCanvas(QWidget* window)
    : QWidget(window)
{
    setObjectName(QString::fromLatin1(kCanvasName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    fit();
    show();
}

StaticCanvas* StaticCanvas::of(QWidget* window)
{
    for (QObject* child : window->children()) {
        if (auto* canvas = dynamic_cast<StaticCanvas*>(child))
            return canvas;
    }
    return new StaticCanvas(window);
}

void StaticCanvas::fit()
{
    const QSize size = parentWidget()->size();
    setGeometry(QRect(QPoint(0, 0), size));
    // The buffer grows but does not shrink, so pictures cut off by a smaller window show again
    // when it widens.
    if (m_content.width() >= size.width() && m_content.height() >= size.height())
        return;
    QImage grown(m_content.size().expandedTo(size), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter(&grown).drawImage(0, 0, m_content);
    m_content = grown;
}

void StaticCanvas::draw(const QImage& picture, QPoint at, std::optional<int> alpha)
{
    fit();
    {
        QPainter painter(&m_content);
        if (alpha) {
            painter.setOpacity(*alpha / 255.0);
        } else {
            // Source mode replaces the pixels beneath, transparency included.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        }
        painter.drawImage(at, picture);
    }
    raise();
    update(QRect(at, picture.size()));
}

void StaticCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_content, event->rect());
}

bool StaticCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit();
    return false;
}

} // namespace ostrel
