// The main window's calendar: the generic pane in the message pane's row, and the pane's data
// wired to the phone pane and to device management.

#include "harvane/calendar/calendarcontainer.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/phonepane/phonetoolbar.h"
#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include <QHBoxLayout>

namespace harvane {

void QellMainWindow::buildGenericPane(QWidget* central)
{
    m_genericPane = new QellGenericPane(central);
    m_genericPane->setObjectName(u"genericPane"_qs);
    m_hboxLayout1->addWidget(m_genericPane);
    m_genericPane->hide();
}

void QellMainWindow::connectCalendarPane()
{
    connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileChanged, m_calendarContainer,
            &QellCalendarContainer::doMobileChanged);
    connect(m_phoneSelector, &QellPhoneSelector::Sig_mobileChanged, m_genericPane,
            &QellGenericPane::doMobileChanged);
    connect(m_applicationList, &QellApplicationList::messagePaneResize, m_genericPane,
            &QellGenericPane::resizeRequested);
    if (QellDeviceManagement* devices = m_phoneSelector->deviceManagement()) {
        connect(devices, &QellDeviceManagement::Sig_deviceRemoved, m_calendarContainer,
                &QellCalendarContainer::doMobileRemoved, Qt::QueuedConnection);
        connect(devices, &QellDeviceManagement::Sig_deviceConnectionRemoved, m_calendarContainer,
                &QellCalendarContainer::doMobileConnectionRemoved, Qt::QueuedConnection);
    }
    // After the message pane's grip, which the phone pane attached.
    m_phoneToolBar->attach(m_genericPane->sizegrip);
}

} // namespace harvane
