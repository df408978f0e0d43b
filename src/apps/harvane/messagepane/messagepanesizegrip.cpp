/*
 * Moves the message pane between its collapsed and expanded heights and explains the next click in
 * the status pane. A move starts in minimisePane or maximisePane, and the timer then calls
 * updateSize until the target height is reached. The state is kept in the pane: m_bCollapsed
 * changes when a move starts, and m_bAnimating is set while it runs. The end of a shrink calls the
 * pane's updateContent, which opens the pane again if it has messages and the ShowSMS setting
 * allows it.
 */
#include "harvane/messagepane/messagepanesizegrip.h"

#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"
#include "harvane/widgets/panestep.h"
#include "styleapi/qell.h"

#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace harvane {

namespace {

constexpr char kSmsSection[] = "SMSMessage";
constexpr char kShowSms[] = "ShowSMS";

enum ToolBarAction { MessagesAction = 0, CloseAction = 3 };

// Missing settings, and a value that is not a number, count as no.
bool messagesMayShow()
{
    QellSettings* settings = QellUtil::settings();
    return settings
           && settings->values(QLatin1String(kSmsSection), QLatin1String(kShowSms)).toInt() != 0;
}

void storeShowMessages(bool show)
{
    if (QellSettings* settings = QellUtil::settings()) {
        settings->setValue(QLatin1String(kSmsSection), QLatin1String(kShowSms),
                           show ? u"1"_qs : u"0"_qs);
        settings->saveSettings();
    }
}

QellStatusPane* statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

// Starts with the widget itself and walks up its parents; null if none of them is a message pane.
QellMessagePane* enclosingPane(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* pane = qobject_cast<QellMessagePane*>(widget))
            return pane;
    return nullptr;
}

QString updatingText()
{
    return QellMessagePaneSizeGrip::tr("[Updating messages, please wait...]");
}

} // namespace

QellMessagePaneSizeGrip::QellMessagePaneSizeGrip(QWidget* parent)
    : QWidget(parent)
    , m_pPane(enclosingPane(parent))
    , m_pTimer(std::make_unique<QTimer>())
{
    m_pTimer->setInterval(kPaneStepIntervalMs);
    connect(m_pTimer.get(), &QTimer::timeout, this, &QellMessagePaneSizeGrip::updateSize);
    if (m_pPane)
        m_pPane->m_bCollapsed = true;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QellMessagePaneSizeGrip::~QellMessagePaneSizeGrip() = default;

void QellMessagePaneSizeGrip::animateTo(const QSize& target)
{
    // Callers have checked m_pPane. The first step comes one timer interval later, not here.
    m_targetSize = target;
    m_pTimer->start();
    m_pPane->m_bAnimating = true;
}

void QellMessagePaneSizeGrip::minimisePane()
{
    if (!m_pPane || m_pPane->m_bCollapsed || m_pPane->m_bAnimating)
        return;
    // Set at the start of the move, so that updateSize knows at its end that this was a shrink.
    m_pPane->m_bCollapsed = true;
    animateTo(m_pPane->minimumSize());
}

void QellMessagePaneSizeGrip::maximisePane()
{
    if (!m_pPane || !messagesMayShow())
        return;
    if (m_pPane->m_bCollapsed && !m_pPane->m_bAnimating) {
        m_pPane->m_bCollapsed = false;
        animateTo(m_pPane->expandedSize());
        return;
    }
    QRect geometry = m_pPane->geometry();
    // The bottom edge stays and the top moves. From top 100 and height 145 the bottom is 244; one
    // entry needs 61 pixels, so the new top is 245 - 61 = 184.
    geometry.setTop(geometry.bottom() + 1 - m_pPane->expandedSize().height());
    m_pPane->setGeometry(geometry);
}

void QellMessagePaneSizeGrip::updateSize()
{
    // A true result means that the target is not reached yet, and the timer goes on.
    if (!m_pPane || stepPaneHeight(m_pPane, m_targetSize.height()))
        return;
    // The flag and the timer are settled before updateContent, which may start the growing move:
    // maximisePane would not animate with the flag set, and a later stop() would end the new move.
    m_pPane->m_bAnimating = false;
    m_pTimer->stop();
    if (m_pPane->m_bCollapsed)
        m_pPane->updateContent();
}

void QellMessagePaneSizeGrip::mousePressEvent(QMouseEvent*)
{
    if (!m_pPane || m_pPane->m_bAnimating || m_pPane->isUpdating()
        || (m_pPane->hasNoPhone() && !m_pPane->offersUsbModeSwitch()))
        return;
    if (m_pPane->offersUsbModeSwitch()) {
        emit changeUSBMode();
        return;
    }
    const bool grow = m_pPane->m_bCollapsed;
    // Stored before the move because maximisePane reads it, both here and in the updateContent
    // that follows a shrink. Storing 0 is what keeps a closed pane closed.
    storeShowMessages(grow);
    if (grow)
        maximisePane();
    else
        minimisePane();
}

void QellMessagePaneSizeGrip::update(int action, QWidget*)
{
    if (!m_pPane)
        return;
    if (action == CloseAction) {
        minimisePane();
        return;
    }
    if (action != MessagesAction)
        return;
    if (QellDeviceManagement* management = QellUtil::deviceManagement()) {
        if (QPointer<QellDevice> device = management->getDevice(QellUtil::selectedPhoneSerial()))
            device->doUpdateMessages();
    }
    showMessagePane();
    storeShowMessages(true);
    // An open pane asks for its messages again and then shrinks. While the request is pending,
    // updateContent shows nothing, so the pane stays closed until updateMessages brings the
    // answer.
    if (!m_pPane->m_bCollapsed && !m_pPane->m_bAnimating)
        m_pPane->handleRefreshShortcut();
    minimisePane();
}

void QellMessagePaneSizeGrip::showMessagePane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (QellGenericPane* generic = window ? window->genericPane() : nullptr) {
        // The generic pane is minimised before it is hidden, unless it is already small or moving.
        if (!generic->minimised && !generic->animating && generic->sizegrip)
            generic->sizegrip->minimisePane();
        generic->hide();
    }
    m_pPane->show();
}

QString QellMessagePaneSizeGrip::hint() const
{
    // The order matters: a pending request hides the other states, and a count of 0 says something
    // about the phone only when one is there. An empty result makes enterEvent leave the status
    // pane alone.
    if (m_pPane->isUpdating())
        return updatingText();
    if (m_pPane->hasNoPhone())
        return m_pPane->offersUsbModeSwitch()
                   ? tr("[Maximise the message pane.]")
                   : tr("[No phones connected. Connect a phone to show the latest messages.]");
    if (m_pPane->m_cVisible == 0)
        return tr("[There are no messages on the phone.]");
    if (m_pPane->m_bCollapsed)
        return tr("[Maximise the message pane.]");
    const int height = m_pPane->height();
    const int minimum = m_pPane->minimumHeight();
    if (height > minimum)
        return tr("[Minimise the message pane.]");
    if (height < minimum)
        return tr("[Maximise the message pane.]");
    return {};
}

void QellMessagePaneSizeGrip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    QellStatusPane* status = statusPane();
    if (!status || !m_pPane)
        return;
    const QString text = hint();
    if (!text.isEmpty())
        status->showTemporaryText(text);
}

void QellMessagePaneSizeGrip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (QellStatusPane* status = statusPane())
        status->doTempo();
}

void QellMessagePaneSizeGrip::setupdatingMessageTemp()
{
    QellStatusPane* status = statusPane();
    if (status && m_pPane && m_pPane->isUpdating())
        status->showTemporaryText(updatingText());
}

void QellMessagePaneSizeGrip::setupdatingMessagePerm()
{
    // Unlike the temporary text, this one is set without asking whether an update is pending.
    if (QellStatusPane* status = statusPane())
        status->setStatusText(updatingText(), true);
}

void QellMessagePaneSizeGrip::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawControl(qell::CE_PaneSizeGrip, &option, &painter, this);
}

} // namespace harvane
