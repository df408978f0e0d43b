/*
 * Changes a window's opacity in timed steps on the calling thread. The public fades all end in
 * Fade, which takes its step count, pause and step size from stepsOf, or just shows or hides the
 * window around a wait where m_layered is false. The thread's event loop does not run meanwhile.
 */
#include "ostrel/skin/windowfader.h"

#include "platform/resources/systemversion.h"

#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace ostrel {

namespace {

constexpr std::uint32_t kStepMilliseconds = 20;

std::int64_t ticks()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setAlpha(QWidget* window, int alpha)
{
    window->setWindowOpacity(alpha / 255.0);
    // repaint() draws at once; update() would wait for the event loop, which the fade is blocking.
    window->repaint();
}

} // namespace

CZeltWindowFader::CZeltWindowFader()
{
    const platform::SystemVersion version = platform::systemVersion();
    m_layered =
        version.platformId == platform::SystemVersion::WindowsNt && version.majorVersion > 4;
}

CZeltWindowFader::Steps CZeltWindowFader::stepsOf(std::uint32_t milliseconds)
{
    Steps steps;
    steps.count = std::max<int>(1, int(milliseconds / kStepMilliseconds));
    steps.interval = int(milliseconds) / steps.count;
    // Adding 1 before the fraction is cut off makes the steps cover the whole range: 500 ms gives
    // 25 steps of 20 ms and size 11, and 25 * 11 = 275 passes 255.
    steps.size = int(255.0f / float(steps.count) + 1.0f);
    return steps;
}

void CZeltWindowFader::FadeIn(QWidget* window, std::uint32_t milliseconds)
{
    Fade(window, 0, milliseconds);
}

void CZeltWindowFader::FadeOut(QWidget* window, std::uint32_t milliseconds)
{
    Fade(window, 1, milliseconds);
}

void CZeltWindowFader::FadeInOut(QWidget* window, std::uint32_t pauseMs, std::uint32_t fadeIn,
                                 std::uint32_t fadeOut)
{
    FadeIn(window, fadeIn);
    QThread::msleep(pauseMs);
    FadeOut(window, fadeOut);
}

// fadeIn comes before fadeOut in the parameters even though the fade-out runs first.
void CZeltWindowFader::FadeOutIn(QWidget* window, std::uint32_t pauseMs, std::uint32_t fadeIn,
                                 std::uint32_t fadeOut)
{
    FadeOut(window, fadeOut);
    QThread::msleep(pauseMs);
    FadeIn(window, fadeIn);
}

void CZeltWindowFader::Fade(QWidget* window, int direction, std::uint32_t milliseconds)
{
    if (!window)
        return;
    if (!m_layered) {
        if (direction == 0) {
            window->show();
            window->repaint();
        } else {
            window->repaint();
        }
        QThread::msleep(milliseconds);
        if (direction == 0)
            window->repaint();
        else
            window->hide();
        return;
    }
    const Steps steps = stepsOf(milliseconds);
    int alpha = direction == 0 ? 0 : 255;
    window->show();
    for (int step = 0; step < steps.count; ++step) {
        const std::int64_t start = ticks();
        alpha = std::clamp(alpha, 0, 255);
        const std::int64_t pause = start + steps.interval - ticks();
        setAlpha(window, alpha);
        alpha += direction == 0 ? (alpha < 255 ? steps.size : 0) : (alpha > 0 ? -steps.size : 0);
        if (pause >= 1 && pause <= 999)
            QThread::msleep(std::uint64_t(pause));
    }
    // The loop may stop short: 50 ms gives two steps of 128, which show 0 and 128, so the end
    // value is set here. A layered fade-out leaves the window shown at opacity 0, unlike the
    // hide() above.
    setAlpha(window, direction == 0 ? 255 : 0);
}

} // namespace ostrel
