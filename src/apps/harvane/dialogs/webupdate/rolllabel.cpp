#include "harvane/dialogs/webupdate/rolllabel.h"

#include <QPainter>

namespace harvane {

namespace {

constexpr int kStep = 30;
constexpr int kFullTurn = 360;

} // namespace

CRollLabel::CRollLabel(QWidget* parent)
    : QLabel(parent)
{
    connect(&timer, &QTimer::timeout, this, &CRollLabel::timeout);
}

CRollLabel::~CRollLabel() = default;

void CRollLabel::timeout()
{
    angle += kStep;
    if (angle >= kFullTurn)
        angle = 0;
    repaint();
}

void CRollLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.translate(w / 2, h / 2);
    painter.rotate(angle);
    painter.translate(-w / 2, -h / 2);
    painter.drawPixmap((w - picture.width()) / 2, (h - picture.height()) / 2, picture);
}

} // namespace harvane
