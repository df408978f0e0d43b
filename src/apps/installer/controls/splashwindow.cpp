#include "installer/controls/splashwindow.h"

#include "installer/controls/skinimage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace installer {
namespace {

constexpr int kFadeStep = 15;

/// The window that shows the composed picture.
class SplashWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWidget(QImage picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(m_picture.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

} // namespace

CSplashWindow::CSplashWindow(CInstallerResources* resources)
    : m_resources(resources)
{}

CSplashWindow::~CSplashWindow() = default;

bool CSplashWindow::LoadImages(int pictureId, int secondId, int thirdId)
{
    const QImage picture = SkinImage(pictureId);
    const QImage second = SkinImage(secondId);
    const QImage third = SkinImage(thirdId);
    if (!m_resources || picture.isNull() || second.isNull() || third.isNull())
        return false;
    // The splash pictures are opaque: the second goes under the middle, the third at its centre.
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_picture);
    const QPoint secondAt(picture.width() / 2 - second.width() / 2, picture.height() / 2 + 50);
    painter.drawImage(secondAt, second);
    painter.drawImage(secondAt
                          + QPoint(second.width() / 2 - third.width() / 2,
                                   second.height() / 2 - third.height() / 2),
                      third);
    return true;
}

bool CSplashWindow::IsShown() const
{
    return m_window && m_window->isVisible();
}

void CSplashWindow::Fade(double from, double to, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double done = std::min(1.0, double(clock.elapsed()) / std::max(1, milliseconds));
        m_window->setWindowOpacity(from + (to - from) * done);
        if (done >= 1.0)
            loop.quit();
    });
    tick.start(kFadeStep);
    loop.exec();
}

bool CSplashWindow::Show(int milliseconds)
{
    if (m_picture.isNull() || m_window)
        return false;
    m_window = std::make_unique<SplashWidget>(m_picture);
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 1024, 768);
    m_window->move(screen.left() + (screen.width() - m_picture.width()) / 2,
                   screen.top() + (screen.height() - m_picture.height()) / 2);
    m_window->setWindowOpacity(0.0);
    m_window->show();
    Fade(0.0, 1.0, milliseconds);
    return true;
}

void CSplashWindow::Hide(int milliseconds)
{
    if (!m_window)
        return;
    Fade(1.0, 0.0, milliseconds);
    m_window->hide();
    m_window.reset();
}

} // namespace installer

#include "splashwindow.moc"
