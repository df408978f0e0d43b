#include "palisade/windows/splashscreen.h"

#include "corbane/services/texts.h"
#include "palisade/windows/branding.h"
#include "styleapi/corvix.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace {

constexpr QPoint kIconPlace(19, 50);
constexpr QPoint kLogoPlace(373, 227);
constexpr QPoint kNamePlace(75, 81);
constexpr QPoint kVersionPlace(77, 96);
constexpr QPoint kCopyrightPlace(24, 237);
constexpr QMargins kMessageMargins(24, 167, 24, 0);
constexpr int kNamePixelSize = 20;
constexpr int kVersionPointSize = 7;
constexpr int kCopyrightPointSize = 8;
constexpr int kMessagePointSize = 9;
constexpr int kTitleSlack = 5;
constexpr int kFadeStepMs = 10;

/// Only X11 gives a window an opacity.
bool canFade()
{
    return QGuiApplication::platformName() == u"xcb";
}

// Lets the window be drawn while a fade holds the thread. User input and socket events stay
// queued, so neither is handled from inside the fade.
void flushToScreen()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
}

QPixmap directed(const QPixmap& picture)
{
    return QGuiApplication::isRightToLeft() ? picture.transformed(QTransform::fromScale(-1, 1))
                                            : picture;
}

// Flips a rectangle across the canvas in a right-to-left layout. On a canvas 500 wide, one at x 24
// with a width of 100 moves to x 376.
QRect directed(const QPainter& painter, const QRect& rect)
{
    return QStyle::visualRect(QGuiApplication::layoutDirection(), painter.window(), rect);
}

void drawPicture(QPainter& painter, QPoint place, const QPixmap& picture)
{
    painter.drawPixmap(directed(painter, {place, picture.size()}), picture);
}

QRect boundsAt(QPoint place, const QFont& font, const QString& text)
{
    return {place, QFontMetrics(font).boundingRect(text).size()};
}

/// A title's place is the start of its baseline, as in the about dialog.
void drawTitle(QPainter& painter, QPoint place, const QFont& font, const QString& text)
{
    // Turns the baseline into the top of a rectangle: with an ascent of 19, the name's baseline at
    // y 81 gives a top of 62.
    const QPoint top = place - QPoint(0, QFontMetrics(font).ascent());
    const QRect rect = boundsAt(top, font, text).adjusted(0, 0, 0, kTitleSlack);
    painter.setFont(font);
    painter.drawText(directed(painter, rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     text);
}

} // namespace

CSplashScreen::CSplashScreen()
{
    const QPixmap picture = style()->standardPixmap(corvix::SP_Splash);
    if (picture.isNull())
        return;
    setPixmap(compose(picture));
    // The mask is taken from the mirrored picture because compose() draws that one; otherwise the
    // window's outline would not match its content.
    setMask(directed(picture).mask());
}

QPixmap CSplashScreen::compose(const QPixmap& picture) const
{
    QPixmap canvas(picture.size());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    drawPicture(painter, {}, directed(picture));
    drawPicture(painter, kIconPlace, directed(style()->standardPixmap(corvix::SP_AppIconLarge)));
    drawPicture(painter, kLogoPlace, style()->standardPixmap(corvix::SP_MakerLogo));

    QFont nameFont = palisade::baseFont(*this);
    nameFont.setPixelSize(kNamePixelSize);
    const QString version = QCoreApplication::translate("General", "Version %1").arg(u"2.0");
    palisade::drawWithShadow(painter, *this, [&] {
        drawTitle(painter, kNamePlace, nameFont, corbane::applicationTitle());
        drawTitle(painter, kVersionPlace, palisade::baseFont(*this, kVersionPointSize), version);
    });

    const QString notice = palisade::copyrightNotice();
    painter.setFont(palisade::baseFont(*this, kCopyrightPointSize));
    painter.setPen(palette().dark().color());
    painter.drawText(directed(painter, boundsAt(kCopyrightPlace, painter.font(), notice)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, notice);
    painter.end();
    return canvas;
}

void CSplashScreen::showMessage(const QString& message)
{
    m_message = message;
    // Paints at once. QSplashScreen::repaint() would process events as well, which the qualified
    // call avoids.
    QWidget::repaint();
}

void CSplashScreen::drawContents(QPainter* painter)
{
    if (pixmap().isNull())
        return;
    painter->setFont(palisade::baseFont(*this, kMessagePointSize));
    painter->setPen(palette().dark().color());
    painter->drawText(rect().marginsRemoved(kMessageMargins), Qt::AlignLeft | Qt::AlignTop,
                      m_message);
}

void CSplashScreen::fadeIn(std::chrono::milliseconds duration)
{
    // Must come before show(), or the window would appear at full opacity for a moment.
    if (canFade())
        setWindowOpacity(0);
    show();
    flushToScreen();
    fade(0, 1, duration);
}

void CSplashScreen::fadeOut(std::chrono::milliseconds duration)
{
    fade(1, 0, duration);
    hide();
}

void CSplashScreen::fade(qreal from, qreal to, std::chrono::milliseconds duration)
{
    // Without an opacity there is nothing to step, so this returns at once, whatever the duration.
    if (!canFade())
        return;

    QElapsedTimer clock;
    // The opacity follows the elapsed time and not a count of steps: 50 ms into a fade-in of 200
    // ms it is 0.25, and slow painting makes the steps coarser, not the fade longer. A duration of
    // zero skips the loop and with it the division.
    for (clock.start(); clock.elapsed() < duration.count(); QThread::msleep(kFadeStepMs)) {
        setWindowOpacity(std::lerp(from, to, qreal(clock.elapsed()) / qreal(duration.count())));
        flushToScreen();
    }
    // The last step in the loop usually falls short of the end, so the exact value is set here.
    setWindowOpacity(to);
}
