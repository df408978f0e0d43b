/*
 * Stores steps as progress values of 20 units, so that the bar can stand between two steps.
 * `setStep` either sets the value or starts a timer whose ticks run `animateStep` until the glide
 * time is over. Painting goes to the style's step bar control if the style is known to have one,
 * else to the ordinary progress bar.
 */
#include "corbane/wizard/stepprogressbar.h"

#include "corbane/wizard/easing.h"
#include "styleapi/corvix.h"
#include "styleapi/stepbaroption.h"

#include <QApplication>
#include <QStylePainter>

namespace {

constexpr int kUnitsPerStep = 20;

// An application property that is unset gives an empty list, and so false.
bool styleDrawsStepBars()
{
    return qApp->property(corvix::kCustomWidgets).toStringList().contains(u"CStepProgressBar");
}

} // namespace

CStepProgressBar::CStepProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setObjectName("StepProgressBar");
    connect(&m_timer, &QTimer::timeout, this, &CStepProgressBar::animateStep);
}

void CStepProgressBar::setStepCount(int count)
{
    // Read before `setMaximum`, which resets a value above the new maximum. After a glide to step
    // 4 of 5 the bar is at 80 of 100; a count of 3 makes that 48 of 60.
    const double filled = maximum() > 0 ? double(value()) / maximum() : 0;
    m_stepCount = count;
    setMaximum(count * kUnitsPerStep);
    if (count < m_targetStep)
        setValue(static_cast<int>(filled * maximum()));
    update();
}

void CStepProgressBar::setStep(int step, bool animate)
{
    if (step <= 0 || step < minimumStep() || step > m_stepCount)
        return;

    // During a glide the value may just be passing the requested step on its way to another, so a
    // match with the value counts as arrival only while the timer is idle.
    if (!animate) {
        setValue(step * kUnitsPerStep);
    } else if (value() != step * kUnitsPerStep || m_timer.isActive()) {
        m_targetStep = step;
        m_clock.start();
        m_timer.start(0);
    }
}

void CStepProgressBar::setStepRange(int minimum, int maximum)
{
    setRange(minimum * kUnitsPerStep, maximum * kUnitsPerStep);
    m_stepCount = maximum;
}

int CStepProgressBar::step() const
{
    // Rounds down: a value of 59 on the way from step 2 to 4 is still step 2.
    return value() / kUnitsPerStep;
}

int CStepProgressBar::stepCount() const
{
    return maximum() / kUnitsPerStep;
}

int CStepProgressBar::minimumStep() const
{
    return minimum() / kUnitsPerStep;
}

void CStepProgressBar::animateStep()
{
    // Read once, so that the tick that stops the timer also has a fraction of 1 and lands exactly
    // on the target.
    const qint64 elapsed = m_clock.elapsed();
    const int distance = (m_targetStep - m_startStep) * kUnitsPerStep;
    const double fraction = corbane::easedFraction(elapsed, m_animationTime);
    setValue(m_startStep * kUnitsPerStep + static_cast<int>(distance * fraction));

    if (elapsed >= m_animationTime) {
        m_timer.stop();
        m_startStep = m_targetStep;
    }
}

bool CStepProgressBar::event(QEvent* event)
{
    // Polishing counts too, or the bar would stay blank under a stock style.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish)
        m_drawnByStyle = styleDrawsStepBars();
    return QProgressBar::event(event);
}

void CStepProgressBar::paintEvent(QPaintEvent* event)
{
    if (!m_drawnByStyle) {
        QProgressBar::paintEvent(event);
        return;
    }

    styleapi::StepBarOption option;
    initStyleOption(&option);
    option.stepCount = m_stepCount;
    QStylePainter(this).drawControl(corvix::CE_StepProgressBar, option);
}
