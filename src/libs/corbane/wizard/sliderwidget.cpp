/*
 * Scrolls two pages side by side on a canvas that is shown for the length of a slide. `slideTo`
 * places the pages, or pictures of them, and starts a zero-interval timer; `scrollNow` works out
 * the distance from a clock, so a slow frame skips ahead and does not lengthen the slide.
 * `finishSlide` then makes the new page current and turns to the queue. The running timer is what
 * marks a slide as in progress.
 */
#include "corbane/wizard/sliderwidget.h"

#include "corbane/wizard/easing.h"

#include <QLabel>

#include <utility>

void CSliderWidget::Page::giveBack()
{
    if (widget)
        widget->setParent(previousParent);
    *this = {};
}

CSliderWidget::CSliderWidget(QWidget* parent)
    : QFrame(parent)
    , m_canvas(new QWidget(this))
    , m_currentSnapshot(new QLabel(m_canvas))
    , m_nextSnapshot(new QLabel(m_canvas))
{
    m_canvas->hide();
    m_currentSnapshot->hide();
    m_nextSnapshot->hide();
    connect(&m_timer, &QTimer::timeout, this, &CSliderWidget::scrollNow);
}

// Qt deletes children with their parent, so borrowed pages must leave the frame before the base
// destructor runs.
CSliderWidget::~CSliderWidget()
{
    m_current.giveBack();
    m_next.giveBack();
}

void CSliderWidget::setWidget(QWidget* page)
{
    if (!page || page == m_current.widget)
        return;

    m_current.giveBack();
    // The parent must be read before `setParent` replaces it. `setParent` also hides the page,
    // hence the `show` below.
    m_current = {page, page->parentWidget()};
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
}

void CSliderWidget::resetCurrent()
{
    m_current.giveBack();
}

bool CSliderWidget::slideTo(QWidget* page, bool forward)
{
    if (!page || !m_current.widget)
        return false;
    if (slidingNow()) {
        m_pendingSlides.enqueue({page, forward});
        return false;
    }
    if (page == m_current.widget || (m_mode != SlideSnapshots && m_mode != SlideLivePages))
        return false;

    m_forward = forward;
    m_next = {page, page->parentWidget()};
    page->resize(size());
    m_canvas->resize(2 * width(), height());
    m_canvas->show();

    // At a width of 400, a forward page waits at x = 400 and moves left; a backward one waits at
    // -400 and moves right.
    const int entry = forward ? width() : -width();
    if (m_mode == SlideLivePages) {
        putOnCanvas(m_current.widget, 0);
        putOnCanvas(page, entry);
    } else {
        putSnapshotOnCanvas(m_current.widget, m_currentSnapshot, 0);
        putSnapshotOnCanvas(page, m_nextSnapshot, entry);
    }

    m_scrolled = 0;
    m_clock.start();
    m_timer.start(0);
    emit slideBegin();
    return true;
}

void CSliderWidget::putOnCanvas(QWidget* widget, int x)
{
    widget->setParent(m_canvas);
    widget->move(x, 0);
    widget->show();
}

void CSliderWidget::putSnapshotOnCanvas(QWidget* page, QLabel* label, int x)
{
    putOnCanvas(page, x); // Showing the page lays it out.
    label->setPixmap(page->grab());
    label->resize(page->size());
    // Reparenting hides the page, so just its picture stays on the canvas.
    page->setParent(this);
    putOnCanvas(label, x);
}

void CSliderWidget::scrollNow()
{
    const qint64 elapsed = m_clock.elapsed();
    // Halfway through 500 ms the eased fraction is about 0.499, which puts a 400-pixel slide at
    // 199.
    if (elapsed > m_slidingTime)
        finishSlide();
    else
        scrollTo(static_cast<int>(width() * corbane::easedFraction(elapsed, m_slidingTime)));
}

void CSliderWidget::scrollTo(int distance)
{
    // `scroll` takes a relative shift: going from 120 to 199 scrolls by 79.
    const int step = distance - std::exchange(m_scrolled, distance);
    if (step != 0)
        m_canvas->scroll(m_forward ? -step : step, 0);
}

void CSliderWidget::finishSlide()
{
    // Must precede `startNextSlide`: with the timer active, `slideTo` would put the slide back in
    // the queue and the loop there would not end.
    m_timer.stop();
    m_current.giveBack();
    m_current = std::exchange(m_next, {});
    if (QWidget* page = m_current.widget) {
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
    }

    m_canvas->hide();
    for (QLabel* snapshot : {m_currentSnapshot, m_nextSnapshot}) {
        snapshot->hide();
        snapshot->clear();
    }
    startNextSlide();
}

void CSliderWidget::startNextSlide()
{
    // Refused slides are skipped, such as one to the page already shown or to a page deleted while
    // it waited.
    while (!m_pendingSlides.isEmpty()) {
        const Slide slide = m_pendingSlides.dequeue();
        if (slideTo(slide.page, slide.forward))
            return;
    }
    emit slideComplete();
}

void CSliderWidget::resizeEvent(QResizeEvent* event)
{
    if (m_current.widget)
        m_current.widget->resize(size());
    QFrame::resizeEvent(event);
}
