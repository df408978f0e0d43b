/*
 * Shows the slides panel at the width of the viewport and scrolls it vertically. A refresh gives
 * the panel the height it asks for at that width, brings the current slide into sight and tells
 * the panel which part of it is visible. The panel steers the area by signals: it asks for a new
 * layout, names the current slide, and starts or stops the scrolling timer during a drag.
 */
#include "tessaly/editor/slides/slidesarea.h"

#include "styleapi/corvix.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/editor/slides/slidespanel.h"

#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>

CMEE_SlidesArea::CMEE_SlidesArea(QWidget* parent, CMEE_SlidesPanel* panel)
    : QScrollArea(parent)
    , mp_panel(panel)
{
    if (mp_panel) {
        // The viewport becomes the panel's parent and owner. The area leaves widgetResizable off,
        // so the panel's size comes from Refresh_Layout.
        setWidget(mp_panel);
        connect(mp_panel, qOverload<bool>(&CMEE_SlidesPanel::Refresh_ScrollArea), this,
                qOverload<bool>(&CMEE_SlidesArea::Refresh_Layout));
        connect(mp_panel, &CMEE_SlidesPanel::CurrentSlideChanged, this,
                &CMEE_SlidesArea::CurrentSlideChanged);
        connect(mp_panel, &CMEE_SlidesPanel::SetScroll, this, &CMEE_SlidesArea::SetScroll);
    }
    setProperty(corvix::kThemeRole, "messageEditor.frame.slidesArea");
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
}

QSize CMEE_SlidesArea::minimumSizeHint() const
{
    if (!mp_panel)
        return {};
    const QSize panel = mp_panel->minimumSizeHint();
    return {panel.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
            panel.height() + 2 * frameWidth()};
}

void CMEE_SlidesArea::Refresh_Layout(bool a_bForce)
{
    if (!mp_panel)
        return;
    const int width = viewport()->width();
    mp_panel->resize(width, mp_panel->heightForWidth(width));
    if (a_bForce)
        mp_panel->Refresh_Slides(true);
    if (CMEE_Slide* current = mp_panel->GetCurrentSlide())
        keepInView(current);
    reportVisibleRectangle();
}

void CMEE_SlidesArea::Refresh_Layout()
{
    Refresh_Layout(false);
}

void CMEE_SlidesArea::CurrentSlideChanged(CMEE_Slide* ap_slide)
{
    if (ap_slide)
        keepInView(ap_slide);
}

/// A slide taller than the area shows its title row, not its middle, so the user sees which slide
/// is current.
void CMEE_SlidesArea::keepInView(CMEE_Slide* slide)
{
    if (slide->height() + 2 * kVisibleMargin <= viewport()->height()) {
        ensureWidgetVisible(slide, kVisibleMargin, kVisibleMargin);
        return;
    }
    const int top = slide->mapTo(mp_panel, QPoint(0, 0)).y() - kVisibleMargin;
    QScrollBar* bar = verticalScrollBar();
    // Scroll values are panel coordinates here. A title row already in the upper half stays where
    // it is: at value 100 with a viewport of 300, tops from 100 to 249 cause no jump.
    if (top < bar->value() || top >= bar->value() + viewport()->height() / 2)
        bar->setValue(top);
}

void CMEE_SlidesArea::SetScroll(int a_iScroll)
{
    // The direction is stored even while the timer runs, so a reversal counts from the next tick.
    // The timer isn't restarted, as a drag calls this on each mouse move and would keep putting
    // the tick off.
    m_scrollDirection = a_iScroll;
    if (a_iScroll == 0) {
        if (m_scrollTimer)
            killTimer(m_scrollTimer);
        m_scrollTimer = 0;
    } else if (!m_scrollTimer) {
        m_scrollTimer = startTimer(kScrollIntervalMs);
    }
}

void CMEE_SlidesArea::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_scrollTimer) {
        QScrollArea::timerEvent(event);
        return;
    }
    verticalScrollBar()->triggerAction(m_scrollDirection < 0
                                           ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
}

void CMEE_SlidesArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Once the window has laid itself out around the area.
    QTimer::singleShot(0, this, &CMEE_SlidesArea::growWindowToShowARow);
}

/// The window's first size leaves the area lower than a row of slides at its width; the window
/// grows, as far as its screen lets it, until the first row is seen whole. Later the user's size
/// holds.
void CMEE_SlidesArea::growWindowToShowARow()
{
    // A window hidden again before the timer fires leaves the flag unset, so the next show tries
    // again.
    if (m_grewWindow || !mp_panel || !isVisible())
        return;
    m_grewWindow = true;
    for (int step = 0; step < kGrowthSteps && growWindowOnce(); ++step) {
        if (QLayout* layout = window()->layout())
            layout->activate();
    }
}

/// False when the row is seen whole, or the window can grow no further.
bool CMEE_SlidesArea::growWindowOnce()
{
    const int missing = mp_panel->RowHeightForWidth(viewport()->width()) - viewport()->height();
    QWidget* dialog = window();
    const QScreen* screen = dialog->screen();
    if (missing <= 0 || !screen)
        return false;
    const QRect free = screen->availableGeometry();
    const int frame = dialog->frameGeometry().height() - dialog->height();
    // With a window of 500, 80 missing, a free screen height of 600 and a frame of 30, the height
    // becomes min(580, 570) = 570.
    const int height = qMin(dialog->height() + missing, free.height() - frame);
    if (height <= dialog->height())
        return false;
    dialog->resize(dialog->width(), height);
    // QRect::bottom() is the last row inside, hence the + 1. The window moves up if its bottom
    // would leave the screen, but its title bar stays below the top edge.
    const int top = qMin(dialog->frameGeometry().top(), free.bottom() + 1 - height - frame);
    dialog->move(dialog->frameGeometry().left(), qMax(free.top(), top));
    return true;
}

void CMEE_SlidesArea::resizeEvent(QResizeEvent* event)
{
    // The panel takes its new width before the base class works out the scroll range; the second
    // pass places the current slide by that range.
    Refresh_Layout(false);
    QScrollArea::resizeEvent(event);
    Refresh_Layout(false);
}

void CMEE_SlidesArea::scrollContentsBy(int dx, int dy)
{
    // The base class moves the panel first, because the report makes the panel look for a drop
    // target from its own position.
    QScrollArea::scrollContentsBy(dx, dy);
    reportVisibleRectangle();
}

/// The part of the panel in sight, which also exists before the area first scrolls.
void CMEE_SlidesArea::reportVisibleRectangle()
{
    if (!mp_panel)
        return;
    const QScrollBar* bar = verticalScrollBar();
    const QSize panel = mp_panel->size();
    const double total = double(bar->maximum()) + bar->pageStep() - bar->minimum();
    if (total <= 0) {
        mp_panel->SetVisibleRectangle(QRect(QPoint(0, 0), panel));
        return;
    }
    // For a panel of 900 in a viewport of 300 the bar runs to 600, so total is 900; at value 150
    // the visible part starts at 150 and is 300 high.
    const int visible = int(panel.height() * bar->pageStep() / total);
    const int top = int(panel.height() * bar->value() / total);
    mp_panel->SetVisibleRectangle(QRect(0, top, panel.width(), visible));
}
