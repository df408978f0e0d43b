/*
 * Counts seconds down in a small window and emits alertTimeOut() when they run out or the user
 * presses the button. The constructor only builds the form and prepares the timer; start() shows
 * the window and starts the ticks. Each tick lowers m_remainingSeconds and rewrites the display.
 * The expiry goes through the button's handler, so both ends take the same path.
 */
#include "palisade/windows/alertwindow.h"

#include "corbane/frame/placement.h"
#include "corbane/services/texts.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTime>

namespace {

constexpr QSize kAlertSize(348, 142);
constexpr int kSpacing = 6;
constexpr int kMargin = 9;

template<typename Widget>
Widget* named(const char* name, Widget* widget)
{
    widget->setObjectName(name);
    return widget;
}

QTextBrowser* createMessageView(const QString& message)
{
    auto* view = named("alertMessage", new QTextBrowser);
    view->setEnabled(false);
    view->setFrameShape(QFrame::NoFrame);
    // The view's height hint is ignored, so a long message cannot make the window taller.
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    view->setPlainText(message);
    // Disabled only to take no input: it should read like any other text.
    view->setStyleSheet(
        u"QTextBrowser { border-image: none; border: none; background: transparent; color: black }"_qs);
    view->document()->setDocumentMargin(0);
    return view;
}

} // namespace

CAlertWindow::CAlertWindow(const QString& title, const QString& message, int seconds)
    : QWidget(nullptr, Qt::WindowStaysOnTopHint)
    , m_remainingSeconds(seconds)
{
    setObjectName("alertWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    buildForm(message);
    resize(kAlertSize);

    m_timer.setInterval(std::chrono::seconds(1));
    connect(&m_timer, &QTimer::timeout, this, &CAlertWindow::onTimer);
}

void CAlertWindow::buildForm(const QString& message)
{
    auto* icon = named("alertIcon", new QLabel);
    icon->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxWarning));

    const QString remaining = QCoreApplication::translate("Alert window", "Time remaining:");
    m_timeoutDisplay = named("timeoutDisplay", new QLabel);
    auto* countdown = new QHBoxLayout;
    countdown->addWidget(named("timeoutLabel", new QLabel(remaining)));
    countdown->addWidget(m_timeoutDisplay, 1);

    auto* texts = new QVBoxLayout;
    texts->addWidget(createMessageView(message), 1);
    texts->addLayout(countdown);

    auto* content = new QHBoxLayout;
    content->addWidget(icon, 0, Qt::AlignTop);
    content->addLayout(texts);

    auto* closeButton = named("closeButton", new QPushButton(corbane::buttonText("Close")));
    connect(closeButton, &QPushButton::clicked, this, &CAlertWindow::on_closeButton_clicked);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(kSpacing);
    column->setContentsMargins(QMargins() + kMargin);
    column->addLayout(content, 1);
    column->addWidget(closeButton, 0, Qt::AlignHCenter);
}

// Receivers of alertTimeOut() must be connected before this call, which can emit it itself.
int CAlertWindow::start()
{
    const int seconds = m_remainingSeconds;
    corbane::centreOn(*this, QGuiApplication::primaryScreen()->geometry().center());
    // The first tick is taken by hand, so that the display is filled before the window appears.
    // With 10 seconds it opens at 00:00:09 and ends nine ticks later; with 1 the count reaches 0
    // here and the window is never shown.
    if (seconds > 0)
        onTimer();
    else
        on_closeButton_clicked();

    if (m_remainingSeconds > 0) {
        m_timer.start();
        show();
    }
    return seconds;
}

void CAlertWindow::onTimer()
{
    --m_remainingSeconds;
    m_timeoutDisplay->setText(QTime(0, 0).addSecs(m_remainingSeconds).toString(u"HH:mm:ss"));
    if (m_remainingSeconds <= 0)
        on_closeButton_clicked();
}

void CAlertWindow::on_closeButton_clicked()
{
    m_timer.stop();
    hide();
    emit alertTimeOut();
    // Comes last. WA_DeleteOnClose deletes the object through deleteLater(), so start(), which may
    // be the caller, can still read the members afterwards.
    close();
}
