#include "harvane/widgets/monthlabel.h"

#include <QFontMetrics>

namespace harvane {
namespace {

constexpr int kKeptTail = 4;
const QString kEllipsis = QStringLiteral("...");

} // namespace

MonthLabel::MonthLabel(QWidget* parent)
    : QLabel(parent)
{}

MonthLabel::~MonthLabel() = default;

void MonthLabel::setElidedText(const QString& text)
{
    const QFontMetrics metrics(font());
    const int available = width();
    if (metrics.horizontalAdvance(text) <= available) {
        setText(text);
        return;
    }
    const QString tail = text.right(kKeptTail);
    QString head = text;
    // Even "..." and the tail alone may be too wide: then no character is left in front.
    while (!head.isEmpty() && metrics.horizontalAdvance(head + kEllipsis + tail) > available)
        head.chop(1);
    setText(head + kEllipsis + tail);
}

} // namespace harvane
