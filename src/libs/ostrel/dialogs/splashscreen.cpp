#include "ostrel/dialogs/splashscreen.h"

#include "ostrel/core/zeltlib.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>

namespace ostrel {

namespace {

/// The colour of the mask where the picture is fully transparent, and how near a pixel must be.
constexpr std::uint32_t kTransparentMask = 0xFFFFFF;
constexpr std::uint32_t kMaskTolerance = 0x010101;

/// The visible window: it shows the composed picture, or the picture itself without one.
class SplashWindow : public QWidget
{
public:
    SplashWindow(QWidget* owner, const CQuibBitmapUtil& pictures)
        : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_pictures(pictures)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QImage picture = m_pictures.GetBitmapHandle(kResult, 0);
        if (picture.isNull())
            picture = m_pictures.GetBitmapHandle(kImage, 0);
        painter.drawImage(QPoint(0, 0), picture);
    }

private:
    const CQuibBitmapUtil& m_pictures;
};

/// Takes the window's opacity from one end to the other over that time, serving events meanwhile.
bool fade(QWidget& window, int milliseconds, qreal from, qreal to)
{
    window.setWindowOpacity(from);
    if (milliseconds <= 0) {
        window.setWindowOpacity(to);
        return true;
    }
    QVariantAnimation animation;
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(milliseconds);
    QObject::connect(&animation, &QVariantAnimation::valueChanged, &window,
                     [&](const QVariant& value) { window.setWindowOpacity(value.toReal()); });
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    animation.start();
    loop.exec();
    window.setWindowOpacity(to);
    return true;
}

} // namespace

struct CZeltSplashScreen::Parts
{
    CQuibBitmapUtil pictures;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<SplashWindow> window;
};

CZeltSplashScreen::CZeltSplashScreen(ModuleHandle module, std::uint32_t bitmapId)
    : m_parts(std::make_unique<Parts>())
{
    LoadBitmapW(module, bitmapId);
}

bool CZeltSplashScreen::LoadBitmapW(ModuleHandle module, std::uint32_t bitmapId)
{
    return !m_parts->pictures
                .QuibLoadBitmap(module ? module : CZeltLib::m_hInst, bitmapId, kImage, 0)
                .isNull();
}

CZeltSplashScreen::~CZeltSplashScreen()
{
    m_parts->window.reset();
    m_parts->owner.reset();
    m_parts->pictures.Clear();
}

QWidget* CZeltSplashScreen::Window() const
{
    return m_parts->window.get();
}

QImage CZeltSplashScreen::ComposedPicture() const
{
    return m_parts->pictures.GetBitmapHandle(kResult, 0);
}

int CZeltSplashScreen::Show(int milliseconds)
{
    if (m_parts->window || !CreateSplashWindow())
        return 0;
    AlphablendBitmaps();
    SetRegion();
    m_parts->window->setWindowOpacity(0);
    m_parts->window->show();
    return fade(*m_parts->window, milliseconds, 0, 1) ? 1 : 0;
}

bool CZeltSplashScreen::CreateSplashWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize size = m_parts->pictures.GetBitmapHandle(kImage, 0).size();
    const QRect desktop = screen->geometry();
    const QRect area(QPoint(desktop.left() + (desktop.width() - size.width()) / 2,
                            desktop.top() + (desktop.height() - size.height()) / 2),
                     size);
    m_parts->owner = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_parts->owner->setGeometry(area);
    m_parts->window = std::make_unique<SplashWindow>(m_parts->owner.get(), m_parts->pictures);
    m_parts->window->setGeometry(area);
    return true;
}

int CZeltSplashScreen::Hide(int milliseconds)
{
    if (!m_parts->window || !m_parts->owner)
        return 0;
    m_parts->window->clearMask();
    AlphablendBitmaps();
    m_parts->window->update();
    fade(*m_parts->window, milliseconds, m_parts->window->windowOpacity(), 0);
    m_parts->window->hide();
    return 0;
}

bool CZeltSplashScreen::AlphablendBitmaps()
{
    QWidget& window = *m_parts->window;
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = window.geometry();
    const QImage under =
        screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (under.isNull())
        return false;
    m_parts->pictures.GetBackgroundStatic(under, 0, 0, area.width(), area.height(), 0, 0);
    m_parts->pictures.AlphaBlendBitmaps(2, 0, 0);
    return !m_parts->pictures.GetBitmapHandle(kResult, 0).isNull();
}

void CZeltSplashScreen::SetRegion()
{
    if (m_parts->pictures.GetBitmapHandle(kMask, 0).isNull()) {
        m_parts->window->clearMask();
        return;
    }
    m_parts->window->setMask(
        m_parts->pictures.BitmapToRegion(kMask, 0, kTransparentMask, kMaskTolerance));
}

} // namespace ostrel
