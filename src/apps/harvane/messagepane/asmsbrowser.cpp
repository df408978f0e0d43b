/*
 * Keeps a page number within a message total, without knowing the messages themselves. The buttons
 * change the page and then signal the step, while the label changes only when the pane reports its
 * positions or the total becomes zero. Pages count from 0. init() sets the total and resizeStep()
 * the page length, and both feed the limit that nextClicked() checks.
 */
#include "harvane/messagepane/asmsbrowser.h"

#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace harvane {

namespace {

constexpr int kStep = 3;
constexpr int kStepWithAddons = 5;
constexpr char kNoMessages[] = "0-0/0";

} // namespace

void Ui::SMSBrowserUI::setupUi(QWidget* browser)
{
    if (browser->objectName().isEmpty())
        browser->setObjectName(u"SMSBrowserUI"_qs);
    // Equal minimum and maximum sizes fix the control at 94 by 20, whatever the layout around it
    // offers.
    browser->resize(94, 20);
    browser->setMinimumSize(94, 20);
    browser->setMaximumSize(94, 20);
    browser->setWindowTitle(QString());
    browser->setProperty(qell::kThemeRole, u"browseSMS"_qs);

    hboxLayout = new QHBoxLayout(browser);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(2, 0, 2, 0);
    hboxLayout->setObjectName(u"hboxLayout"_qs);

    prevButton = new QPushButton(browser);
    prevButton->setObjectName(u"prevButton"_qs);
    prevButton->setMinimumSize(16, 16);
    prevButton->setMaximumSize(15, 15);
    prevButton->setProperty(qell::kThemeRole, u"browseSMS.button"_qs);
    prevButton->setProperty(qell::kButtonRole, u"browse.prev"_qs);
    hboxLayout->addWidget(prevButton);

    number = new QLabel(browser);
    number->setObjectName(u"number"_qs);
    number->setMinimumSize(0, 16);
    number->setMaximumSize(16777215, 16);
    number->setAlignment(Qt::AlignCenter);
    number->setTextFormat(Qt::PlainText);
    number->setText(QCoreApplication::translate("SMSBrowserUI", "0-0/0", "Do not translate"));
    hboxLayout->addWidget(number);

    nextButton = new QPushButton(browser);
    nextButton->setObjectName(u"nextButton"_qs);
    nextButton->setMinimumSize(16, 16);
    nextButton->setMaximumSize(16, 16);
    nextButton->setProperty(qell::kThemeRole, u"browseSMS.button"_qs);
    nextButton->setProperty(qell::kButtonRole, u"browse.next"_qs);
    hboxLayout->addWidget(nextButton);
}

QellASMSBrowser::QellASMSBrowser(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    if (layoutDirection() == Qt::RightToLeft) {
        nextButton->setProperty("ltr", u"1"_qs);
        prevButton->setProperty("ltr", u"1"_qs);
    }
    connect(nextButton, &QPushButton::clicked, this, &QellASMSBrowser::nextClicked);
    connect(prevButton, &QPushButton::clicked, this, &QellASMSBrowser::prevClicked);
    // The buttons have no text, so without these names a screen reader could not tell them apart.
    nextButton->setAccessibleName(tr("Next message", "Read by screen readers."));
    prevButton->setAccessibleName(tr("Previous message", "Read by screen readers."));
    number->setText(QLatin1String(kNoMessages));
}

void QellASMSBrowser::nextClicked()
{
    // The next page exists only if its first index lies below the total. With step 3 and total 7,
    // page 0 gives 3 and page 1 gives 6, so both can move on; page 2 gives 9 and stays. A total of
    // 0 never moves.
    if (m_iStep * (m_iPage + 1) >= m_iMax)
        return;
    ++m_iPage;
    // Sent after the page has changed, so a slot that reads page() gets the new one.
    emit Sig_doNextSMS(m_iStep);
}

void QellASMSBrowser::prevClicked()
{
    if (m_iPage < 1)
        return;
    --m_iPage;
    emit Sig_doPrevSMS(m_iStep);
}

void QellASMSBrowser::updateBrowseLabel(int idx1, int idx2, int total)
{
    number->setText(u"%1-%2/%3"_qs.arg(idx1).arg(idx2).arg(total));
    repaint();
}

// The page number stays as it is, so its first index moves: page 1 begins at 3 with step 3 and at
// 5 with step 5.
void QellASMSBrowser::resizeStep(bool hasAddon)
{
    m_iStep = hasAddon ? kStepWithAddons : kStep;
}

void QellASMSBrowser::init(int max_msg)
{
    m_iPage = 0;
    m_iMax = max_msg;
    // For any other total the old label stands until updateBrowseLabel() is called.
    if (max_msg == 0)
        number->setText(QLatin1String(kNoMessages));
}

void QellASMSBrowser::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not draw its style sheet background by itself; this call does
    // it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
