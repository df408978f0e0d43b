// Frames shown in widgets: as a label's picture, or drawn into a widget's area.

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/imaging/staticcanvas.h"

#include <QLabel>
#include <QStyle>

namespace ostrel {

QImage CQuibBitmapUtil::SetBitmap(QWidget* label, int type, int index)
{
    if (!label) {
        m_lastError = kZolbArgument1;
        return {};
    }
    QImage frame = GetBitmapHandle(type, index);
    if (auto* static_ = qobject_cast<QLabel*>(label); static_ && !frame.isNull())
        static_->setPixmap(QPixmap::fromImage(frame));
    return frame;
}

int CQuibBitmapUtil::SetBitmapStatic(QWidget* window, int x, int y, int width, int height, int type,
                                     int index, int sourceX, int sourceY)
{
    return drawIntoWidget(window, QRect(x, y, width, height), type, index, QPoint(sourceX, sourceY),
                          std::nullopt);
}

int CQuibBitmapUtil::SetBitmapStaticAlpha(QWidget* window, int x, int y, int width, int height,
                                          int type, int index, int sourceX, int sourceY,
                                          std::uint8_t alpha)
{
    return drawIntoWidget(window, QRect(x, y, width, height), type, index, QPoint(sourceX, sourceY),
                          alpha);
}

int CQuibBitmapUtil::drawIntoWidget(QWidget* window, const QRect& destination, int type, int index,
                                    QPoint source, std::optional<int> alpha)
{
    // The checks in the order that callers rely on: the first failing one names the error.
    const std::pair<bool, ZolbError> checks[] = {
        {window == nullptr, kZolbArgument1},      {destination.x() < 0, kZolbArgument2},
        {destination.y() < 0, kZolbArgument3},    {destination.width() <= 0, kZolbWidth},
        {destination.height() <= 0, kZolbHeight}, {source.x() < 0, kZolbSourceX},
        {source.y() < 0, kZolbSourceY},
    };
    for (const auto& [failed, error] : checks) {
        if (failed) {
            m_lastError = error;
            return 0;
        }
    }
    const QImage frame = GetBitmapHandle(type, index);
    if (frame.isNull()) {
        m_lastError = kZolbNoFrame;
        return 0;
    }
    const QRect area(source, destination.size());
    // A blend takes whole areas of the frame; a copy takes what of the area the frame holds.
    if (alpha && !frame.rect().contains(area)) {
        m_lastError = kZolbFailed;
        return 0;
    }
    QImage picture = frame.copy(area.intersected(frame.rect()));
    QRect target(destination.topLeft(), picture.size());
    // A right-to-left widget has its origin at the right and shows pictures mirrored.
    if (window->layoutDirection() == Qt::RightToLeft) {
        target = QStyle::visualRect(Qt::RightToLeft, window->rect(), target);
        picture = picture.mirrored(true, false);
    }
    StaticCanvas::of(window)->draw(picture, target.topLeft(), alpha);
    return 1;
}

} // namespace ostrel
