#include "harvane/phonepane/phonetoolbar.h"

#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/messagepane/asmsbrowser.h"
#include "harvane/messagepane/messagepane.h"
#include "harvane/phonepane/observer.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/statuspane/vscrolllabel.h"
#include "styleapi/qell.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QStyleOption>

namespace harvane {

namespace {

constexpr int kMoveForAddons = 40;

QFrame* makeButtonFrame(QWidget* bar, const char* name)
{
    auto* frame = new QFrame(bar);
    frame->setObjectName(QLatin1String(name));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame->setMinimumSize(22, 22);
    frame->setMaximumSize(22, 22);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

QPushButton* makeViewButton(QFrame* frame, const char* name, const QString& role)
{
    auto* button = new QPushButton(frame);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setMinimumSize(22, 22);
    button->setMaximumSize(22, 22);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty(qell::kThemeRole, role);
    return button;
}

QellStatusPane* statusPane()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->statusPane() : nullptr;
}

} // namespace

void Ui::QellPhoneToolBarUI::setupUi(QWidget* bar)
{
    if (bar->objectName().isEmpty())
        bar->setObjectName(u"QellPhoneToolBarUI"_qs);
    bar->resize(150, 24);
    bar->setMinimumSize(150, 24);
    bar->setMaximumSize(150, 24);
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(bar->sizePolicy().hasHeightForWidth());
    bar->setSizePolicy(policy);
    bar->setWindowTitle(QString());
    bar->setProperty(
        qell::kThemeRole,
        QCoreApplication::translate("QellPhoneToolBarUI", "phoneToolBar", "Do not translate"));

    hboxLayout = new QHBoxLayout(bar);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(u"hboxLayout"_qs);
    hboxLayout->addItem(new QSpacerItem(2, 24, QSizePolicy::Expanding, QSizePolicy::Minimum));

    smsbrowser = new QellASMSBrowser(bar);
    smsbrowser->setObjectName(u"smsbrowser"_qs);
    smsbrowser->setMinimumSize(100, 20);
    smsbrowser->setMaximumSize(100, 20);
    hboxLayout->addWidget(smsbrowser);
    hboxLayout->addItem(new QSpacerItem(2, 24, QSizePolicy::Fixed, QSizePolicy::Minimum));

    frame = makeButtonFrame(bar, "frame");
    hboxLayout1 = new QHBoxLayout(frame);
    hboxLayout1->setSpacing(0);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    hboxLayout1->setObjectName(u"hboxLayout1"_qs);
    calview = makeViewButton(frame, "calview",
                             QCoreApplication::translate("QellPhoneToolBarUI",
                                                         "phoneToolBar.calendarButton",
                                                         "Do not translate"));
    calview->setAutoFillBackground(false);
    hboxLayout1->addWidget(calview);
    hboxLayout->addWidget(frame);

    frame_2 = makeButtonFrame(bar, "frame_2");
    hboxLayout2 = new QHBoxLayout(frame_2);
    hboxLayout2->setSpacing(0);
    hboxLayout2->setContentsMargins(0, 0, 0, 0);
    hboxLayout2->setObjectName(u"hboxLayout2"_qs);
    msgview = makeViewButton(frame_2, "msgview",
                             QCoreApplication::translate("QellPhoneToolBarUI",
                                                         "phoneToolBar.messagesButton",
                                                         "Do not translate"));
    hboxLayout2->addWidget(msgview);
    hboxLayout->addWidget(frame_2);
    hboxLayout->addItem(new QSpacerItem(2, 24, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

QellPhoneToolBar::QellPhoneToolBar(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    m_observers.clear();
    m_pObserverLock = std::make_unique<QSemaphore>(1);
    m_iAction = MessagesAction;
    connect(msgview, &QPushButton::clicked, this, &QellPhoneToolBar::msgButtonClicked);
    connect(calview, &QPushButton::clicked, this, &QellPhoneToolBar::calButtonClicked);
    msgview->setToolTip(tr("Messages"));
    calview->setToolTip(tr("Calendar"));
    msgview->setAccessibleName(tr("Messages"));
    calview->setAccessibleName(tr("Calendar"));
    msgview->installEventFilter(this);
    calview->installEventFilter(this);
}

QellPhoneToolBar::~QellPhoneToolBar()
{
    m_observers.clear();
}

void QellPhoneToolBar::attach(QellObserver* observer)
{
    m_pObserverLock->acquire();
    const QSemaphoreReleaser release(m_pObserverLock.get());
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void QellPhoneToolBar::detach(QellObserver* observer)
{
    m_pObserverLock->acquire();
    const QSemaphoreReleaser release(m_pObserverLock.get());
    m_observers.removeOne(observer);
}

void QellPhoneToolBar::notify()
{
    m_pObserverLock->acquire();
    const QSemaphoreReleaser release(m_pObserverLock.get());
    for (qsizetype i = 0; i < m_observers.size(); ++i)
        m_observers.at(i)->update(m_iAction, this);
}

void QellPhoneToolBar::setActionAndNotify(int action)
{
    m_iAction = action;
    notify();
}

void QellPhoneToolBar::msgButtonClicked()
{
    if (!msgview->isEnabled())
        return;
    msgview->setFocus(Qt::MouseFocusReason);
    smsbrowser->setEnabled(true);
    smsbrowser->show();
    setActionAndNotify(MessagesAction);
}

void QellPhoneToolBar::calButtonClicked()
{
    if (!calview->isEnabled())
        return;
    calview->setFocus(Qt::MouseFocusReason);
    smsbrowser->hide();
    smsbrowser->setEnabled(false);
    setActionAndNotify(CalendarAction);
}

void QellPhoneToolBar::cliButtonClicked()
{
    setActionAndNotify(ThirdAction);
}

void QellPhoneToolBar::closeButtonClicked()
{
    setActionAndNotify(CloseAction);
}

void QellPhoneToolBar::addObserver(QellObserver* w)
{
    attach(w);
}

void QellPhoneToolBar::moveRequested(bool bHasAddons)
{
    if (bHasAddons)
        move(x(), y() - kMoveForAddons);
}

void QellPhoneToolBar::enableButtons(bool messages, bool calendar)
{
    msgview->setEnabled(messages);
    msgview->setVisible(messages);
    calview->setEnabled(calendar);
    calview->setVisible(calendar);
    smsbrowser->setEnabled(messages);
    smsbrowser->setVisible(messages);
    for (int pass = 0; pass < 2; ++pass) {
        updateGeometry();
        adjustSize();
    }
}

void QellPhoneToolBar::enableButtons(bool messages)
{
    enableButtons(messages, true);
}

void QellPhoneToolBar::enableButtons()
{
    enableButtons(true, true);
}

void QellPhoneToolBar::connectSmsBrowser()
{
    QellMainWindow* window = QellUtil::mainWindow();
    QellMessagePane* pane = window ? window->messagePane() : nullptr;
    if (!pane)
        return;
    connect(smsbrowser, &QellASMSBrowser::Sig_doNextSMS, pane, &QellMessagePane::next);
    connect(smsbrowser, &QellASMSBrowser::Sig_doPrevSMS, pane, &QellMessagePane::prev);
    connect(pane, &QellMessagePane::Sig_Browsed, smsbrowser, &QellASMSBrowser::updateBrowseLabel);
    connect(pane, &QellMessagePane::Sig_Addon, smsbrowser, &QellASMSBrowser::resizeStep);
    connect(pane, &QellMessagePane::Sig_InitBrowse, smsbrowser, &QellASMSBrowser::init);
}

bool QellPhoneToolBar::eventFilter(QObject* watched, QEvent* event)
{
    QellStatusPane* status = statusPane();
    if (status && (watched == msgview || watched == calview)) {
        if (event->type() == QEvent::Enter) {
            status->showTemporaryText(
                watched == msgview
                    ? tr("View the text messages from your phone, and reply to or delete messages.")
                    : tr("View your phone's calendar with detailed information about calendar "
                         "entries."));
        } else if (event->type() == QEvent::Leave) {
            status->temporaryTimer()->stop();
            status->statusText->setText(status->displayText());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QellPhoneToolBar::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
