// The main window's phone side: the phone pane, the message pane, the phone tool bar and the
// status pane, and how they are wired to each other and to the grid.

#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/messagepane/messagepanesizegrip.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/phonepane/phonetoolbar.h"
#include "harvane/statuspane/statuspane.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace harvane {

namespace {

constexpr int kMemoryAndBatteryDelayMs = 1000;

QSizePolicy preferredKeeping(const QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

} // namespace

void QellMainWindow::buildPhoneColumn(QWidget* central)
{
    m_phoneSelector = new QellPhoneSelector(central);
    m_phoneSelector->setObjectName(u"phoneSelector"_qs);
    m_vboxLayout1->addWidget(m_phoneSelector);
    m_vboxLayout1->addItem(new QSpacerItem(150, 221, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hboxLayout1 = new QHBoxLayout;
    m_hboxLayout1->setSpacing(0);
    m_hboxLayout1->setContentsMargins(3, 3, 3, 0);
    m_messagePane = new QellMessagePane(central);
    m_messagePane->setObjectName(u"messagePane"_qs);
    m_messagePane->setSizePolicy(preferredKeeping(m_messagePane));
    m_hboxLayout1->addWidget(m_messagePane);
    m_vboxLayout1->addLayout(m_hboxLayout1);
    m_vboxLayout1->addItem(new QSpacerItem(150, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_hboxLayout2 = new QHBoxLayout;
    m_hboxLayout2->setSpacing(0);
    m_phoneToolBar = new QellPhoneToolBar(central);
    m_phoneToolBar->setObjectName(u"ptoolbar"_qs);
    m_phoneToolBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_phoneToolBar->setMinimumSize(150, 24);
    m_hboxLayout2->addWidget(m_phoneToolBar);
    m_vboxLayout1->addLayout(m_hboxLayout2);
    m_vboxLayout1->addItem(new QSpacerItem(150, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_statusPane = new QellStatusPane(central);
    m_statusPane->setObjectName(u"statusPane"_qs);
    m_vboxLayout2->addWidget(m_statusPane);

    m_memoryBatteryTimer = new QTimer(this);
    connect(m_memoryBatteryTimer, &QTimer::timeout, this,
            &QellMainWindow::doMemoryAndBatteryUpdate);
    m_refreshShortcut = new QShortcut(QKeySequence(Qt::Key_F5), this, this,
                                      &QellMainWindow::handleF5, Qt::WindowShortcut);
    connect(m_refreshShortcut, &QShortcut::activatedAmbiguously, this, &QellMainWindow::handleF5);
}

void QellMainWindow::connectPanesToPhones()
{
    QellPhoneSelector* phones = m_phoneSelector;
    QellMessagePane* messages = m_messagePane;
    connect(messages, &QellMessagePane::issueContentUpdate, phones,
            &QellPhoneSelector::Sig_updateMessages);
    connect(messages, &QellMessagePane::changeUSBMode, phones, &QellPhoneSelector::doSwitchUSBMode);
    connect(messages, &QellMessagePane::Sig_MessageAction, phones,
            &QellPhoneSelector::Sig_messageAction);
    connect(phones, &QellPhoneSelector::Sig_messagesUpdated, messages,
            &QellMessagePane::updateMessages);
    connect(m_applicationList, &QellApplicationList::messagePaneResize, messages,
            &QellMessagePane::resizeRequested);
    connect(phones, &QellPhoneSelector::Sig_mobileChanged, m_applicationList,
            &QellApplicationList::mobileSelected);
    connect(phones, &QellPhoneSelector::Sig_mobileWrongMode, m_applicationList,
            &QellApplicationList::mobileWrongMode);

    m_phoneToolBar->connectSmsBrowser();
    phones->initialize();
    if (QellDeviceManagement* management = phones->deviceManagement())
        connect(management, &QellDeviceManagement::Sig_incommingCall, this,
                &QellMainWindow::doNewCall);

    m_statusPane->setStatusText(tr("[Welcome to Harvane.]"), true);
    m_phoneToolBar->attach(m_messagePane->sizeGrip);
}

void QellMainWindow::handleF5()
{
    if (!m_phoneToolBar)
        return;
    if (m_messagePane && m_messagePane->isVisible() && !m_messagePane->m_bUpdating) {
        m_messagePane->m_bUpdating = true;
        emit m_messagePane->issueContentUpdate();
    }
    if (m_phoneSelector)
        m_phoneSelector->doMemoryTimer();
}

void QellMainWindow::doMemoryAndBatteryUpdate()
{
    if (!m_phoneSelector || !isVisible())
        return;
    m_memoryBatteryTimer->stop();
    m_phoneSelector->updateMobileBattery();
    m_phoneSelector->updateMobileMemory();
    repaint();
}

void QellMainWindow::startMemoryAndBatteryUpdate()
{
    if (m_memoryBatteryTimer && !m_memoryBatteryTimer->isActive())
        m_memoryBatteryTimer->start(kMemoryAndBatteryDelayMs);
}

} // namespace harvane
