#include "harvane/widgets/customballoon.h"

#include "harvane/widgets/contactimagelabel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QSystemTrayIcon>
#include <QTimer>

namespace harvane {
namespace {

constexpr int kActivationMs = 200;
constexpr int kBlinkMs = 1000;
/// The body is the content frame with this much room around it.
constexpr int kBodyMargin = 10;
constexpr int kCornerRadius = 4;
constexpr int kSpacerHeight = 4;
constexpr int kFarSpacerHeight = 2;

/// The whole desktop over all screens.
QRect desktopRect()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

/// The screen that holds the notification area: the one under the anchor, else the primary.
QScreen* notificationScreen(const QRect& anchor)
{
    if (anchor.isValid()) {
        if (QScreen* screen = QGuiApplication::screenAt(anchor.topLeft()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

/// A rectangle of `width` x `height` with corners rounded by `kCornerRadius`.
QRegion roundedBody(int width, int height)
{
    const int r = kCornerRadius;
    const QPolygon outline({{0, r},
                            {0, height - r},
                            {r, height},
                            {width - r, height},
                            {width, height - r},
                            {width, r},
                            {width - r, 0},
                            {r, 0}});
    const int d = 2 * r;
    return QRegion(outline, Qt::OddEvenFill)
        .united(QRegion(0, 0, d, d, QRegion::Ellipse))
        .united(QRegion(width - d, 0, d, d, QRegion::Ellipse))
        .united(QRegion(width - d, height - d, d, d, QRegion::Ellipse))
        .united(QRegion(0, height - d, d, d, QRegion::Ellipse));
}

QRegion triangle(const QPoint& tip, const QPoint& baseLeft, const QPoint& baseRight)
{
    return QRegion(QPolygon({tip, baseLeft, baseRight}), Qt::OddEvenFill);
}

} // namespace

CustomBalloon::CustomBalloon(QSystemTrayIcon* anchorIcon)
    : QWidget(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint)
    , m_anchorIcon(anchorIcon)
{
    setupUi(this);
    contact_name->setTextFormat(Qt::PlainText);
    m_activationTimer = new QTimer(this);
    m_activationTimer->setInterval(kActivationMs);
    connect(m_activationTimer, &QTimer::timeout, this, &CustomBalloon::activationTimeout);
    m_animationTimer = new QTimer(this);
    connect(m_animationTimer, &QTimer::timeout, this, &CustomBalloon::doAnimation);
    m_animationTimer->start(kBlinkMs);

    bodyWidth = contentFrame->width() + kBodyMargin;
    bodyHeight = contentFrame->height() + kBodyMargin;
    tailHeight = kTailHeight;

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(endCall, &QPushButton::clicked, this, &CustomBalloon::endCallClicked);
    connect(receiveCall, &QPushButton::clicked, this, &CustomBalloon::receiveCallClicked);
    connect(smsBurtton, &QPushButton::clicked, this, &CustomBalloon::sendSMS);
    closeButton->setToolTip(tr("Close this balloon"));
    smsBurtton->setToolTip(tr("Send an SMS"));
    receiveCall->setToolTip(tr("Receive the call"));
    endCall->setToolTip(tr("End the call"));
}

CustomBalloon::~CustomBalloon()
{
    stopTimers();
}

void CustomBalloon::setContent(const QString& imei, const QString& label, const QString& number,
                               const QString& contactName, const QPixmap& picture)
{
    m_imei = imei;
    m_number = number;
    m_contactName = contactName;
    smsBurtton->setEnabled(!number.isEmpty());
    contact_name->setText(label);
    if (!picture.isNull())
        contact_image->setImage(picture);
}

QRect CustomBalloon::trayAnchorRect()
{
    // No notification-area window to fall back on here: without the icon's own geometry the
    // anchor is the null rectangle.
    QRect anchor = m_anchorIcon ? m_anchorIcon->geometry() : QRect();
    if (!anchor.isValid())
        anchor = QRect(QPoint(0, 0), QPoint(-1, -1));
    if (anchor.top() < desktopRect().height() / 2)
        tailOnTop = true;
    return anchor;
}

void CustomBalloon::setVisible(bool visible)
{
    if (visible)
        placeBesideTray();
    QWidget::setVisible(visible);
    if (visible)
        m_activationTimer->start();
}

void CustomBalloon::placeBesideTray()
{
    const QRect anchor = trayAnchorRect();
    setFixedSize(bodyWidth, bodyHeight + tailHeight);
    hdrspacer->setFixedHeight(tailOnTop ? tailHeight + kSpacerHeight : kSpacerHeight);
    ftrspacer->setFixedHeight(tailOnTop ? kFarSpacerHeight : tailHeight);

    const Placement placement = place(anchor, notificationScreen(anchor)->geometry(), bodyWidth,
                                      bodyHeight, tailHeight, tailOnTop);
    move(placement.topLeft);
    shape = buildShape(bodyWidth, bodyHeight, placement.pointer, tailHeight, tailOnTop);
    setMask(shape);
}

CustomBalloon::Placement CustomBalloon::place(const QRect& anchor, const QRect& screen,
                                              int bodyWidth, int bodyHeight, int tailHeight,
                                              bool tailOnTop)
{
    const int anchorX = anchor.left() - screen.left();
    Placement placement;
    int x = 0;
    if (anchorX + bodyWidth < screen.width()) {
        x = anchorX - bodyWidth / 10;
        placement.pointer = bodyWidth / 10;
    } else {
        x = screen.width() - bodyWidth;
        placement.pointer = anchorX - (screen.width() - bodyWidth);
    }
    if (x < 0) {
        x = 1;
        placement.pointer = anchorX;
    }
    const int y = tailOnTop ? anchor.bottom() + 1 : anchor.top() - tailHeight - bodyHeight;
    placement.topLeft = QPoint(screen.left() + x, y);
    return placement;
}

QRegion CustomBalloon::buildShape(int width, int height, int pointer, int tailHeight,
                                  bool tailOnTop)
{
    QRegion body = roundedBody(width, height);
    QRegion tail;
    if (tailOnTop) {
        body.translate(0, tailHeight);
        const QRect box = body.boundingRect();
        tail = triangle({pointer, 0}, {box.left() + pointer - 10, box.top()},
                        {box.left() + pointer + 20, box.top()});
    } else {
        const QRect box = body.boundingRect();
        const int near = pointer < 10 ? pointer + 10 : pointer - 10;
        const int far = pointer < 10 ? pointer + 30 : pointer + 20;
        tail = triangle({pointer, height + tailHeight}, {box.left() + near, box.bottom()},
                        {box.left() + far, box.bottom()});
    }
    return body.united(tail);
}

void CustomBalloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    drawOutline(painter);
}

void CustomBalloon::drawOutline(QPainter& painter) const
{
    painter.setPen(QColor(0, 0, 0, 255));
    const auto inside = [this](int x, int y) { return shape.contains(QPoint(x, y)); };
    for (int y = 0; y <= bodyHeight + tailHeight; ++y) {
        for (int x = 0; x < bodyWidth; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y - 1) || !inside(x, y - 1) || !inside(x + 1, y - 1)
                              || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x - 1, y + 1)
                              || !inside(x, y + 1) || !inside(x + 1, y + 1);
            if (edge)
                painter.drawPoint(x, y);
        }
    }
}

void CustomBalloon::activationTimeout() {}

void CustomBalloon::stopTimers()
{
    m_activationTimer->stop();
    m_animationTimer->stop();
}

void CustomBalloon::endCallClicked()
{
    stopTimers();
    emit Sig_endCall(m_imei);
    close();
}

void CustomBalloon::receiveCallClicked()
{
    stopTimers();
    emit Sig_receiveCall(m_imei);
    close();
}

void CustomBalloon::sendSMS()
{
    // The message dialog divides recipients at ";", so the name must not hold one.
    QString dest = m_number;
    if (!m_contactName.isEmpty())
        dest = m_contactName.trimmed().remove(u';') + QStringLiteral(" <") + m_number + u'>';
    // The receiver may destroy the balloon: nothing of it is touched after the signal.
    emit Sig_showSMSDialog(dest, m_imei, tr("Text message"));
}

void CustomBalloon::closeIfNeeded(QString imei)
{
    if (imei != m_imei)
        return;
    m_activationTimer->stop();
    close();
}

void CustomBalloon::doAnimation()
{
    if (isVisible())
        contact_image->toggleHandset();
}

} // namespace harvane
