#include "harvane/widgets/genericpane/genericpane.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendar.h"
#include "harvane/calendar/mycalendar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phonetoolbar.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

namespace harvane {

QellGenericPane::QellGenericPane(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    minimised = true;
    animating = false;
    setFocusPolicy(Qt::NoFocus);
}

void QellGenericPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void QellGenericPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Squeezed to the minimum by something else than the grip: grow back.
    if (event->size().height() == minimumHeight() && !minimised) {
        minimised = true;
        sizegrip->maximisePane();
    }
}

void QellGenericPane::resizeRequested(bool bHasAddons)
{
    hasAddons = bHasAddons;
}

void QellGenericPane::handleRefreshShortcut()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->phoneToolBar())
        window->phoneToolBar()->calButtonClicked();
}

void QellGenericPane::doMobileChanged(QString serial)
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (serial.isEmpty() || !window || !window->phoneToolBar() || !sizegrip->calendarContent())
        return;
    sizegrip->calendarContent()->almery->resetMonth(QDate::currentDate());
}

} // namespace harvane
