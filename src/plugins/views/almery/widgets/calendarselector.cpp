/*
 * Runs a small popup in which the user picks a date from a month calendar. `setDate` is the one
 * path by which the month buttons and the month and year labels move it; a pick leaves as
 * `Sig_dateSelected` and neither moves nor closes the popup here. While shown it holds the
 * keyboard and watches for reasons to close: the pointer leaving, a change of activation, or
 * another window becoming active. An open month or year selection suspends that watch through
 * `m_contextSelection`.
 */
#include "almery/widgets/calendarselector.h"

#include "almery/model/calendartexts.h"
#include "almery/widgets/almeryclient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QSize kSelectorSize(154, 190);
constexpr QSize kCalendarSize(141, 123);
// The month buttons are fixed to this size, whatever their text or font.
constexpr QSize kMonthButtonSize(16, 16);
constexpr int kShowCheckMs = 100;
constexpr int kTodayButtonPadding = 20;

QSpacerItem* expandingSpacer(int width, int height, QSizePolicy::Policy horizontal,
                             QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

QSpacerItem* horizontalSpacer()
{
    return expandingSpacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton* monthButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(kMonthButtonSize);
    return button;
}

CSelectorLabel* selectorLabel(const QString& name, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new CSelectorLabel(parent);
    label->setObjectName(name);
    label->setAlignment(alignment);
    label->setProperty("selectionLabelType", QStringLiteral("selector"));
    return label;
}

// Needs a valid year and month; it serves to cap a day before a date is put together.
int lastDayOf(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

} // namespace

CCalendarSelector::CCalendarSelector(QWidget* parent)
    : QWidget(parent, Qt::ToolTip)
{
    // Comes first because the connections below need the widgets that it creates.
    buildForm();
    connect(m_previousMonth, &QPushButton::clicked, this, &CCalendarSelector::doPrevMonth);
    connect(m_nextMonth, &QPushButton::clicked, this, &CCalendarSelector::doNextMonth);
    connect(m_calendar, &CAlmeryClient::Sig_cellDoubleClicked, this,
            &CCalendarSelector::dateSelected);
    connect(m_todayButton, &QPushButton::clicked, this, &CCalendarSelector::todayClicked);

    m_monthLabel->setSelectorType(CSelectorLabel::MonthSelector);
    m_yearLabel->setSelectorType(CSelectorLabel::YearSelector);
    for (CSelectorLabel* label : {m_monthLabel, m_yearLabel}) {
        connect(label, &CSelectorLabel::Sig_selectionStarted, this,
                &CCalendarSelector::doContextSelectionStarted);
        connect(label, &CSelectorLabel::Sig_doSelected, this,
                &CCalendarSelector::doContextSelectionDone);
        connect(label, &CSelectorLabel::Sig_selectionAborted, this,
                &CCalendarSelector::doContextSelectionAborted);
    }
    // Without this call the client has no view, and the `setDate` that follows would not move the
    // calendar. The item model is null because the selector only picks dates.
    m_calendar->setupView(SelectorMonthView, nullptr);
    setDate(QDate::currentDate());

    m_showTimer = new QTimer(this);
    connect(m_showTimer, &QTimer::timeout, this, &CCalendarSelector::doShowTimeout);

    // The width follows the translated text: a text of 35 pixels gives a button of 55. Equal
    // minimum and maximum sizes then fix it.
    const QSize today(fontMetrics().horizontalAdvance(m_todayButton->text()) + kTodayButtonPadding,
                      m_todayButton->height());
    m_todayButton->setMinimumSize(today);
    m_todayButton->setMaximumSize(today);
}

CCalendarSelector::~CCalendarSelector()
{
    m_showTimer->stop();
    // Gives the keyboard back if the popup is destroyed while it is still shown.
    releaseKeyboard();
}

void CCalendarSelector::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CalendarSelectorUI"));
    setFixedSize(kSelectorSize);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setProperty("themeRole", QStringLiteral("calendarSelector"));

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created before the header and the calendar are built, since both use it as the parent of
    // their widgets.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("calendarSelectorFrame"));
    m_frame->setFixedSize(kSelectorSize);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setProperty("themeRole", QStringLiteral("calendarSelector.frame"));
    outer->addWidget(m_frame, 0, 0);

    auto* inner = new QGridLayout(m_frame);
    inner->setObjectName(QStringLiteral("gridLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_4"));
    column->setSpacing(0);
    auto* content = new QVBoxLayout;
    content->setObjectName(QStringLiteral("verticalLayout_3"));
    content->setSpacing(0);
    // The builders return layouts without a parent; adding them here hands over their ownership.
    content->addLayout(buildHeader());
    content->addLayout(buildCalendar());
    column->addLayout(content);
    column->addItem(expandingSpacer(139, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));
    inner->addLayout(column, 0, 0);
}

QLayout* CCalendarSelector::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(0);
    m_previousMonth = monthButton(QStringLiteral("prevMonth"), QStringLiteral("<"), m_frame);
    m_nextMonth = monthButton(QStringLiteral("nextMonth"), QStringLiteral(">"), m_frame);
    m_monthLabel =
        selectorLabel(QStringLiteral("monthlabel"), Qt::AlignRight | Qt::AlignVCenter, m_frame);
    m_yearLabel =
        selectorLabel(QStringLiteral("yearlabel"), Qt::AlignLeft | Qt::AlignVCenter, m_frame);
    header->addWidget(m_previousMonth);
    header->addItem(horizontalSpacer());
    header->addWidget(m_monthLabel);
    header->addItem(expandingSpacer(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    header->addWidget(m_yearLabel);
    header->addItem(horizontalSpacer());
    header->addWidget(m_nextMonth);
    return header;
}

QLayout* CCalendarSelector::buildCalendar()
{
    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_2"));
    body->setSpacing(0);
    auto* calendarColumn = new QVBoxLayout;
    calendarColumn->setObjectName(QStringLiteral("verticalLayout"));
    calendarColumn->setSpacing(0);
    auto* calendarRow = new QHBoxLayout;
    calendarRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    calendarRow->setSpacing(0);
    m_calendar = new CAlmeryClient(m_frame);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setFixedSize(kCalendarSize);
    // The calendar leaves 154 - 141 = 13 pixels of the width, before any frame margins. The two
    // equal spacers share them, which centres the calendar.
    calendarRow->addItem(expandingSpacer(13, 124, QSizePolicy::Expanding, QSizePolicy::Minimum));
    calendarRow->addWidget(m_calendar);
    calendarRow->addItem(expandingSpacer(13, 124, QSizePolicy::Expanding, QSizePolicy::Minimum));
    calendarColumn->addLayout(calendarRow);
    calendarColumn->addItem(
        expandingSpacer(150, 13, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    body->addLayout(calendarColumn);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("hboxLayout"));
    buttonRow->setSpacing(0);
    m_todayButton =
        new QPushButton(QCoreApplication::translate("CalendarSelectorUI", "Today",
                                                    "Button text. Select the current date"),
                        m_frame);
    m_todayButton->setObjectName(QStringLiteral("todayButton"));
    m_todayButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttonRow->addItem(horizontalSpacer());
    buttonRow->addWidget(m_todayButton);
    buttonRow->addItem(horizontalSpacer());
    body->addLayout(buttonRow);
    return body;
}

void CCalendarSelector::setDate(QDate date)
{
    m_date = date;
    m_monthLabel->setText(almery::longMonthName(date.month()));
    m_yearLabel->setText(QString::number(date.year()));
    // Moving the calendar to a date is never taken for the user's choice.
    disconnect(m_calendar, &CAlmeryClient::Sig_cellDatetimeSelected, this,
               &CCalendarSelector::dateSelectedX);
    m_calendar->doDateChanged(date);
    // While hidden the signal stays disconnected, and `show` connects it. The disconnect above
    // comes first on every call, so repeated month changes do not pile up connections and a pick
    // is reported once.
    if (isVisible())
        connect(m_calendar, &CAlmeryClient::Sig_cellDatetimeSelected, this,
                &CCalendarSelector::dateSelectedX);
    enableMonthButtons();
}

void CCalendarSelector::enableMonthButtons()
{
    // With the year locked, January has no way back and December no way forward, so a step by
    // button cannot leave the year.
    m_previousMonth->setEnabled(m_yearChangeAllowed || m_date.month() != 1);
    m_nextMonth->setEnabled(m_yearChangeAllowed || m_date.month() != 12);
}

void CCalendarSelector::setYearChangeEnabled(bool allowed)
{
    m_yearChangeAllowed = allowed;
    m_yearLabel->setEnabled(allowed);
    // Today may lie in another year, and `todayClicked` does not check the year itself, so the
    // button is disabled with the label.
    m_todayButton->setEnabled(allowed);
    enableMonthButtons();
}

void CCalendarSelector::doNextMonth()
{
    // `addMonths` shortens the day where needed: 31 January goes to the last day of February, and
    // a step back from there keeps that shorter day.
    setDate(m_date.addMonths(1));
}

void CCalendarSelector::doPrevMonth()
{
    setDate(m_date.addMonths(-1));
}

void CCalendarSelector::doContextSelectionStarted()
{
    // Until the selection is done or aborted, `event` and `doShowTimeout` do not close the popup,
    // so the pointer may leave it to reach the choices.
    m_contextSelection = true;
}

void CCalendarSelector::doContextSelectionAborted()
{
    m_contextSelection = false;
}

void CCalendarSelector::doContextSelectionDone(CSelectorLabel::SelectorType type, int value)
{
    m_contextSelection = false;
    if (type == CSelectorLabel::YearSelector) {
        const int month = m_date.month();
        // The day is capped to keep the date valid: 29 February moved to a common year becomes the
        // 28th.
        setDate(QDate(value, month, std::min(m_date.day(), lastDayOf(value, month))));
        return;
    }
    const int year = m_date.year();
    // The same cap for a new month: day 31 with April chosen becomes the 30th.
    setDate(QDate(year, value, std::min(m_date.day(), lastDayOf(year, value))));
}

void CCalendarSelector::dateSelected(QDateTime dt)
{
    // The calendar can show days of the neighbouring months, so in January a click may fall in the
    // previous year; with the year locked such a pick is dropped.
    if (!m_yearChangeAllowed && dt.date().year() != m_date.year())
        return;
    emit Sig_dateSelected(dt.date());
}

// Fits the signal for a selected cell, which also carries the view, to the path that double clicks
// take.
void CCalendarSelector::dateSelectedX(GraphicViews view, QDateTime dt)
{
    Q_UNUSED(view);
    dateSelected(dt);
}

void CCalendarSelector::todayClicked()
{
    emit Sig_dateSelected(QDate::currentDate());
}

// QWidget's `show` is not virtual, so a call through a QWidget pointer skips the resets, the
// connection, the timer and the keyboard grab made here. The same holds for `hide`.
void CCalendarSelector::show()
{
    m_contextSelection = false;
    m_mouseEntered = false;
    m_calendar->setFocus();
    QWidget::show();
    m_calendar->setFocus();
    const QRect frame = m_frame->rect();
    const bool rightToLeft = QApplication::layoutDirection() == Qt::RightToLeft;
    // Puts the pointer on the frame's upper corner, right or, in right-to-left layouts, left, so
    // that the popup can notice when it leaves.
    QCursor::setPos(m_frame->mapToGlobal(rightToLeft ? frame.topLeft() : frame.topRight()));
    // The unique connection keeps a second `show` without a `hide` between them from reporting
    // each pick twice.
    connect(m_calendar, &CAlmeryClient::Sig_cellDatetimeSelected, this,
            &CCalendarSelector::dateSelectedX, Qt::UniqueConnection);
    // The timer repeats every 100 ms until `hide` stops it.
    m_showTimer->start(kShowCheckMs);
    setFocus();
    grabKeyboard();
}

void CCalendarSelector::hide()
{
    disconnect(m_calendar, &CAlmeryClient::Sig_cellDatetimeSelected, this,
               &CCalendarSelector::dateSelectedX);
    m_showTimer->stop();
    releaseKeyboard();
    QWidget::hide();
}

void CCalendarSelector::closeItself()
{
    // Hidden first, so whoever handles `Sig_out` finds the popup gone and the keyboard released.
    hide();
    emit Sig_out();
}

bool CCalendarSelector::event(QEvent* event)
{
    if (m_contextSelection)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::Enter:
        m_mouseEntered = true;
        break;
    case QEvent::Leave:
        // Leaving closes at once and the event ends here, without reaching the base class.
        closeItself();
        return true;
    case QEvent::ActivationChange:
        // A change of activation closes the popup only while the pointer has not yet entered it;
        // after that, leaving and the timer decide. `show` resets the flag.
        if (!m_mouseEntered) {
            closeItself();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CCalendarSelector::doShowTimeout()
{
    // Without a parent there is no window to compare with, so the timer then never closes the
    // popup.
    if (m_contextSelection || !parentWidget())
        return;
    const QWidget* active = QApplication::activeWindow();
    // The active window is null when another application is in front; that matches neither the
    // parent's window nor the popup, so it closes then too.
    if (active != parentWidget()->window() && active != this)
        closeItself();
}
