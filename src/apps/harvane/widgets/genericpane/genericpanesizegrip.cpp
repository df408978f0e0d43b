#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendar.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/messagepane/messagepanesizegrip.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/widgets/panestep.h"
#include "styleapi/qell.h"

#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace harvane {
namespace {

QellGenericPane* enclosingPane(QWidget* widget)
{
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (candidate->inherits("harvane::QellGenericPane"))
            return static_cast<QellGenericPane*>(candidate);
    }
    return nullptr;
}

QTimer* stepTimer()
{
    auto* timer = new QTimer();
    timer->setInterval(kPaneStepIntervalMs);
    return timer;
}

QellStatusPane* statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

} // namespace

QellGenericPaneSizeGrip::QellGenericPaneSizeGrip(QWidget* parent)
    : QWidget(parent)
    , m_pane(enclosingPane(parent))
    , m_sizeTimer(stepTimer())
    , m_minMaxTimer(stepTimer())
{
    connect(m_sizeTimer, &QTimer::timeout, this, &QellGenericPaneSizeGrip::updateSize);
    connect(m_minMaxTimer, &QTimer::timeout, this, &QellGenericPaneSizeGrip::minMaxUpdate);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QellGenericPaneSizeGrip::~QellGenericPaneSizeGrip()
{
    delete m_sizeTimer;
    delete m_minMaxTimer;
}

void QellGenericPaneSizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawControl(qell::CE_PaneSizeGrip, &option, &painter, this);
}

void QellGenericPaneSizeGrip::mousePressEvent(QMouseEvent*)
{
    if (!m_pane)
        return;
    if (!m_pane->minimised)
        minimisePane();
    else if (m_calendarContent)
        maximisePane();
    else
        update(1, this);
}

void QellGenericPaneSizeGrip::enterEvent(QEnterEvent*)
{
    if (QellStatusPane* status = statusPane(); status && m_pane) {
        status->showTemporaryText(m_pane->minimised ? tr("Maximise the pane.")
                                                    : tr("Minimise the pane."));
    }
}

void QellGenericPaneSizeGrip::leaveEvent(QEvent*)
{
    if (QellStatusPane* status = statusPane())
        status->doTempo();
}

void QellGenericPaneSizeGrip::minimisePane()
{
    if (!m_pane || m_pane->minimised || m_pane->animating)
        return;
    m_targetHeight = m_pane->minimumHeight();
    m_pane->minimised = true;
    m_sizeTimer->start();
    m_pane->animating = true;
}

void QellGenericPaneSizeGrip::maximisePane()
{
    if (!m_pane || !m_pane->minimised || m_pane->animating)
        return;
    m_targetHeight = kExpandedHeight;
    m_pane->minimised = false;
    m_sizeTimer->start();
    m_pane->animating = true;
}

void QellGenericPaneSizeGrip::updateSize()
{
    if (!stepPaneHeight(m_pane, m_targetHeight)) {
        m_pane->animating = false;
        m_sizeTimer->stop();
    }
}

void QellGenericPaneSizeGrip::startContentSwitch()
{
    if (m_pane->animating && m_sizeTimer->isActive()) {
        m_sizeTimer->stop();
        m_pane->animating = false;
    }
    if (m_pane->animating)
        return;
    m_switching = true;
    m_targetHeight = m_pane->minimumHeight();
    m_minMaxTimer->start();
    m_pane->animating = true;
}

void QellGenericPaneSizeGrip::minMaxUpdate()
{
    if (stepPaneHeight(m_pane, m_targetHeight))
        return;
    if (!m_switching) {
        m_pane->animating = false;
        m_minMaxTimer->stop();
        return;
    }
    // The midpoint: the pane is collapsed; swap the content and grow again.
    if (m_outgoingContent)
        m_outgoingContent->hide();
    m_switching = false;
    m_targetHeight = kExpandedHeight;
    if (m_incomingContent)
        m_incomingContent->show();
    m_pane->minimised = false;
}

void QellGenericPaneSizeGrip::update(int state, QWidget*)
{
    if (!m_pane)
        return;
    if (state == 3) {
        m_pane->minimised = false;
        minimisePane();
        return;
    }
    if (state == 0)
        return;
    showOnlyGenericPane();
    if (state == 1 && m_pane->content) {
        if (!m_calendarContent) {
            m_calendarContent = new Calendar(m_pane);
            connect(this, &QellGenericPaneSizeGrip::Sig_callRefresh, m_calendarContent,
                    &Calendar::readAgain);
        }
        swapContent(m_calendarContent);
        emit Sig_callRefresh();
    } else if (state == 2 && m_pane->content) {
        swapContent(blankContent());
    }
    startContentSwitch();
}

void QellGenericPaneSizeGrip::showOnlyGenericPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window)
        return;
    if (QellMessagePane* messages = window->messagePane()) {
        if (messages->sizeGrip)
            messages->sizeGrip->minimisePane();
        messages->hide();
    }
    if (window->genericPane())
        window->genericPane()->show();
}

void QellGenericPaneSizeGrip::swapContent(QWidget* incoming)
{
    m_outgoingContent = m_pane->content;
    const QRect place = m_outgoingContent->geometry();
    incoming->setGeometry(place);
    m_pane->content = incoming;
    m_incomingContent = incoming;
}

QWidget* QellGenericPaneSizeGrip::blankContent()
{
    if (!m_blankContent)
        m_blankContent = new QWidget(m_pane);
    return m_blankContent;
}

} // namespace harvane
