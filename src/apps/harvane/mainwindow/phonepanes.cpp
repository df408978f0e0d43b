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
#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace harvane {

namespace {

constexpr int kMemoryAndBatteryDelayMs = 1000;

// Returns Preferred in both directions but copies the widget's height-for-width flag. A fresh
// QSizePolicy has that flag off, so assigning one directly would make the layout stop asking the
// widget for a height that fits its width.
QSizePolicy preferredKeeping(const QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

/// Whether the pane is on show in the window, also while the window itself is hidden in the tray.
bool isShown(const QWidget* pane)
{
    return pane && !pane->isHidden();
}

} // namespace

// Fills the two column layouts, which must already exist. The left column holds, from top to
// bottom, the phone selector, the message pane and the tool bar. connectPanesToPhones() uses these
// widgets without null checks, so this has to run first. The calendar pane is not made here, which
// is why the other methods test m_genericPane for null.
void QellMainWindow::buildPhoneColumn(QWidget* central)
{
    m_phoneSelector = new QellPhoneSelector(central);
    m_phoneSelector->setObjectName(u"phoneSelector"_qs);
    m_vboxLayout1->addWidget(m_phoneSelector);
    // This expanding spacer takes up the spare height and so keeps the message pane and the tool
    // bar at the bottom of the column.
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
    // When several enabled shortcuts in the window claim F5, Qt emits activatedAmbiguously in
    // place of activated. Without this connection the key would then do nothing.
    connect(m_refreshShortcut, &QShortcut::activatedAmbiguously, this, &QellMainWindow::handleF5);
}

// Wires the panes before it calls initialize(), so that signals sent during the initialisation
// already find their receivers.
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

    // A transfer's label, progress bar and cancel button lie in the lower part of the phone
    // selector, over which the message and calendar panes grow: while they show, the selector
    // lies above the panes, and afterwards below them again.
    QellProgressHandler& progress = phones->progressHandler();
    connect(&progress, &QellProgressHandler::Sig_show, phones, &QWidget::raise);
    // stackUnder() works only between siblings; buildPhoneColumn() creates both widgets with the
    // same parent.
    connect(&progress, &QellProgressHandler::Sig_hide, phones,
            [phones, messages] { phones->stackUnder(messages); });

    connect(&phones->phoneState(), &QellPhoneState::updated, this,
            &QellMainWindow::setWelcomeMessage);
    m_phoneToolBar->connectSmsBrowser();
    phones->initialize();
    // Asked for only after initialize(), and it may still be null. The two connections for calls
    // and reopened handles are then left out.
    if (QellDeviceManagement* management = phones->deviceManagement()) {
        connect(management, &QellDeviceManagement::Sig_incommingCall, this,
                &QellMainWindow::doNewCall);
        connect(management, &QellDeviceManagement::Sig_canReopenHandles, messages,
                &QellMessagePane::updateAfterConnectionLost);
    }

    m_statusPane->setStatusText(tr("[Welcome to Harvane.]"), true);
    m_phoneToolBar->attach(m_messagePane->sizeGrip);
}

// Stores what the caller wants and then settles which of the two panes is on show. When both are
// wanted only one is shown: the one that stood there alone before, otherwise the messages. The
// stored wishes are the raw arguments, even where the phone's state keeps the message pane away.
void QellMainWindow::showPhonePanes(bool showMessages, bool showCalendar)
{
    m_showMessagesPane = showMessages;
    m_showCalendarPane = showCalendar;
    if (!m_phoneToolBar || !m_messagePane)
        return;
    QellGenericPane* calendar = m_genericPane;
    // Both states are read before anything changes. The calls below show and hide the panes, and
    // the choice at the end depends on what the user had in front of them.
    const bool messagesWereShown = isShown(m_messagePane);
    const bool calendarWasShown = isShown(calendar);
    // A wish for messages counts only while the selected phone reports a device state other than
    // zero. Otherwise the message button is disabled and the pane is hidden.
    const bool messagesOn = showMessages && m_phoneSelector
                            && m_phoneSelector->deviceState(m_phoneSelector->selectedSerial());

    m_phoneToolBar->enableButtons(messagesOn, showCalendar);
    if (showCalendar && calendar)
        calendar->sizegrip->maximisePane();

    if (messagesOn) {
        m_phoneToolBar->msgButtonClicked();
        m_messagePane->setVisible(!calendarWasShown);
    } else {
        m_messagePane->hide();
    }
    if (calendar && !showCalendar)
        calendar->hide();
    else if (calendar && !isShown(m_messagePane))
        calendar->show();

    // With both panes wanted, a calendar that stood alone stays and its button is clicked. If
    // neither pane was on show, choosePreviousPane() returns false and the messages win.
    if (messagesOn && showCalendar) {
        if (choosePreviousPane(messagesWereShown, calendarWasShown))
            return;
        showMessagesOnly();
    } else if (messagesOn && messagesWereShown) {
        m_phoneToolBar->msgButtonClicked();
    } else if (showCalendar && calendarWasShown) {
        m_phoneToolBar->calButtonClicked();
    }
    applyMessagePaneNotice(showMessages, showCalendar);
}

// Acts and returns true only if exactly one pane was on show. For both or neither it changes
// nothing and leaves the choice to the caller. m_genericPane needs no null check here, since
// isShown() is false for a null pane and calendarWasShown is therefore false too.
bool QellMainWindow::choosePreviousPane(bool messagesWereShown, bool calendarWasShown)
{
    if (messagesWereShown && !calendarWasShown) {
        showMessagesOnly();
        return true;
    }
    if (calendarWasShown && !messagesWereShown) {
        m_messagePane->hide();
        m_genericPane->show();
        m_phoneToolBar->calButtonClicked();
        return true;
    }
    return false;
}

void QellMainWindow::showMessagesOnly()
{
    m_messagePane->show();
    if (m_genericPane)
        m_genericPane->hide();
    m_phoneToolBar->msgButtonClicked();
}

// Lets the message pane carry the USB mode switch when neither pane is wanted and the phone state
// asks for a notice. It can show the pane but never hides it, so callers settle the visibility
// first. It takes the raw wishes: a phone whose messages are wanted but not ready gets no notice.
void QellMainWindow::applyMessagePaneNotice(bool showMessages, bool showCalendar)
{
    const bool notice = !showMessages && !showCalendar && m_phoneSelector
                        && m_phoneSelector->phoneState().messagePaneNotice();
    if (notice)
        m_messagePane->show();
    // Set in both cases, so that a switch left from an earlier notice goes away.
    m_messagePane->setUsbModeSwitch(notice);
}

// The panes are hidden first and the notice is applied afterwards; in the opposite order the
// notice would be hidden again.
void QellMainWindow::showNoPhoneView()
{
    m_showMessagesPane = false;
    m_showCalendarPane = false;
    if (m_phoneToolBar)
        m_phoneToolBar->enableButtons(false, false);
    if (m_genericPane)
        m_genericPane->hide();
    if (m_messagePane) {
        m_messagePane->hide();
        applyMessagePaneNotice(false, false);
    }
    setWelcomeMessage();
}

// Maximises one pane at most, the message pane before the calendar.
void QellMainWindow::resetViews()
{
    if (isShown(m_messagePane))
        m_messagePane->sizeGrip->maximisePane();
    else if (isShown(m_genericPane))
        m_genericPane->sizegrip->maximisePane();
}

void QellMainWindow::handleF5()
{
    if (!m_phoneToolBar)
        return;
    if (m_genericPane && m_genericPane->isVisible())
        m_phoneToolBar->calButtonClicked();
    if (m_messagePane && m_messagePane->isVisible())
        m_messagePane->handleRefreshShortcut();
    if (m_phoneSelector)
        m_phoneSelector->doMemoryTimer();
}

// The timer repeats, and stop() makes each start give one update. While the window is hidden the
// method returns before stop(), so the timer keeps ticking and the update comes at the first tick
// after the window is visible again.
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
    // A running timer is left alone, because start() would begin its period anew. Calls at 0, 300
    // and 900 ms thus give one update at about 1000 ms, and frequent calls cannot put it off for
    // ever.
    if (m_memoryBatteryTimer && !m_memoryBatteryTimer->isActive())
        m_memoryBatteryTimer->start(kMemoryAndBatteryDelayMs);
}

} // namespace harvane
