/*
 * Sets up a label of fixed height that shows its text literally, never as rich text, and turns a
 * left button release into clicked().
 */
#include "flickwell/widgets/clickablelabel.h"

#include <QMouseEvent>

namespace flickwell {

CClickableLabel::CClickableLabel(QWidget* parent, Style style)
    : QLabel(parent)
{
    constexpr int kHeight = 25;
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);

    if (style == WhiteLink) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, Qt::white);
        setPalette(colors);
    }
}

void CClickableLabel::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would travel on to the parent widget; accepting it stops it here.
    event->accept();
}

void CClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace flickwell
