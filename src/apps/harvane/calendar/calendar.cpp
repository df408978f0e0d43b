#include "harvane/calendar/calendar.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/mycalendar.h"
#include "harvane/mainwindow/mainwindow.h"

#include <QTimer>

namespace harvane {
namespace {

constexpr int kNewMonthDelayMs = 10;

QellCalendarContainer* pane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->calendarContainer() : nullptr;
}

} // namespace

Calendar::Calendar(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(almery, &MyCalendar::Sig_getnewMonth, this, &Calendar::getNewMonth);
    setMouseTracking(true);
    setMaximumWidth(150);
}

void Calendar::dateChanged() {}

void Calendar::selectionClicked() {}

void Calendar::readAgain()
{
    QellCalendarContainer* container = pane();
    if (!container)
        return;
    disconnect(this, &Calendar::Sig_read, container, &QellCalendarContainer::doRefresh);
    connect(this, &Calendar::Sig_read, container, &QellCalendarContainer::doRefresh);
    emit Sig_read();
}

void Calendar::getNewMonth(QDate d)
{
    QellCalendarContainer* container = pane();
    if (!container)
        return;
    container->doDateChanged(d);
    container->refreshTimer()->stop();
    container->refreshTimer()->start(kNewMonthDelayMs);
}

} // namespace harvane
