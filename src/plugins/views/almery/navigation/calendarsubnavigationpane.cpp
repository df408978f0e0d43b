/*
 * Builds the calendar's navigation pane and makes it the hub through which the mini month and the
 * large views exchange dates, view kinds and scrolling. The month steps, the label menus and the
 * Today button all end in setDate, which stores the date and its week row, rewrites the labels and
 * emits both values. Other traffic is relayed from signal to signal. A date reported by the mini
 * month's auto-population is taken over without an announcement.
 */
#include "almery/navigation/calendarsubnavigationpane.h"

#include "almery/model/calendartexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/dialogs/formparts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kInitialSize(138, 179);
constexpr QSize kStepButtonSize(16, 16);
constexpr QSize kMiniMonthSize(128, 115);
constexpr int kMonthLabelWidth = 60;
constexpr int kTodayButtonPadding = 20;

// The width is only the preferred one: one spacer on either side of a widget keeps it near the
// middle.
QSpacerItem* expanding(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

using corbane::formparts::raisedPanel;

QHBoxLayout* createRow(const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(name);
    row->setSpacing(0);
    return row;
}

QString formText(const char* text)
{
    return QCoreApplication::translate("CalendarSubnavigationPaneUI", text, "Do not translate");
}

} // namespace

// setupUi must run first, as the later steps use the widgets it creates, and the Today button
// needs its text before it is measured. The labels stay blank until a date is set.
CCalendarSubnavigationPane::CCalendarSubnavigationPane(QStackedWidget* views)
    : mp_views(views)
    , m_date(QDate::currentDate())
{
    setupUi();
    mp_todayButton->setText(todayText(QCoreApplication::translate(
        "Menu text", "&Today",
        "Menu text: menu item that switches the current view to the Day view showing the current "
        "day ")));
    setProperty("com_kavrel_themeRole", "almery.subnavigation");
    for (CSelectorLabel* label : {mp_monthLabel, mp_yearLabel})
        label->setProperty("themeRole", "selectionLabel");
    mp_monthLabel->setSelectorType(CSelectorLabel::MonthSelector);
    mp_yearLabel->setSelectorType(CSelectorLabel::YearSelector);
    connectRelays();
    fixTodayButtonSize();
}

// The last spacer takes the spare height, so the rows above it stay at the top when the pane
// grows.
void CCalendarSubnavigationPane::setupUi()
{
    if (objectName().isEmpty())
        setObjectName("CalendarSubnavigationPaneUI");
    resize(kInitialSize);
    setWindowTitle(QString());
    setProperty("selectionLabelType", formText("default"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    column->setObjectName("vboxLayout");
    column->setSpacing(0);
    column->setContentsMargins(-1, 0, -1, -1);
    grid->addLayout(column, 0, 0);

    QHBoxLayout* steps = createRow("hboxLayout");
    steps->addItem(expanding(61, 20));
    mp_prevButton = new QPushButton("<", this);
    mp_prevButton->setObjectName("prevButton");
    mp_prevButton->setFixedSize(kStepButtonSize);
    steps->addWidget(mp_prevButton);
    QFrame* outer = raisedPanel(this, "frame_2");
    outer->setMinimumSize(100, 16);
    steps->addWidget(outer);
    mp_nextButton = new QPushButton(">", this);
    mp_nextButton->setObjectName("nextButton");
    mp_nextButton->setFixedSize(kStepButtonSize);
    steps->addWidget(mp_nextButton);
    steps->addItem(expanding(31, 20));
    column->addLayout(steps);

    QHBoxLayout* outerRow = createRow("hboxLayout1");
    outerRow->setContentsMargins(0, 0, 0, 0);
    outer->setLayout(outerRow);
    outerRow->addItem(expanding(41, 22));
    QFrame* inner = raisedPanel(outer, "frame");
    outerRow->addWidget(inner);
    outerRow->addItem(expanding(31, 22));

    QHBoxLayout* labels = createRow("hboxLayout2");
    labels->setContentsMargins(0, 0, 0, 0);
    inner->setLayout(labels);
    mp_monthLabel = new CSelectorLabel(inner);
    mp_monthLabel->setObjectName("monthLabel");
    mp_monthLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels->addWidget(mp_monthLabel);
    labels->addItem(new QSpacerItem(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    mp_yearLabel = new CSelectorLabel(inner);
    mp_yearLabel->setObjectName("yearLabel");
    mp_yearLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labels->addWidget(mp_yearLabel);
    for (CSelectorLabel* label : {mp_monthLabel, mp_yearLabel}) {
        label->setProperty("monthLabelRole", formText("1"));
        label->setProperty("selectionLabelType", formText("default"));
    }

    QHBoxLayout* month = createRow("hboxLayout3");
    month->addItem(expanding(40, 20));
    mp_miniMonth = new CAlmeryClient(this);
    mp_miniMonth->setObjectName("miniMonthView");
    mp_miniMonth->setFixedSize(kMiniMonthSize);
    month->addWidget(mp_miniMonth);
    month->addItem(expanding(40, 20));
    column->addLayout(month);
    column->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    QHBoxLayout* today = createRow("hboxLayout4");
    today->addItem(expanding(40, 20));
    mp_todayButton = new QPushButton(this);
    mp_todayButton->setObjectName("pushButton");
    mp_todayButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mp_todayButton->setMinimumSize(50, 30);
    mp_todayButton->setMaximumSize(50, 50);
    today->addWidget(mp_todayButton);
    today->addItem(expanding(40, 20));
    column->addLayout(today);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CCalendarSubnavigationPane::connectRelays()
{
    connect(mp_nextButton, &QPushButton::clicked, this, &CCalendarSubnavigationPane::doNextMonth);
    connect(mp_prevButton, &QPushButton::clicked, this, &CCalendarSubnavigationPane::doPrevMonth);
    connect(mp_todayButton, &QPushButton::clicked, this,
            &CCalendarSubnavigationPane::onButtonClicked);
    connect(this, &CCalendarSubnavigationPane::Sig_monthChanged, mp_miniMonth,
            &CAlmeryClient::doMonthChanged);
    connect(this, &CCalendarSubnavigationPane::Sig_dateChanged, mp_miniMonth,
            &CAlmeryClient::doDateChanged);
    // The day also comes back to the mini month, since Sig_dateChanged is tied to doDateChanged
    // above. That slot must not answer with Sig_dayChanged, or the two would call each other
    // without end.
    connect(mp_miniMonth, &CAlmeryClient::Sig_dayChanged, this,
            &CCalendarSubnavigationPane::Sig_dateChanged);
    connect(mp_miniMonth, &CAlmeryClient::Sig_weekChanged, this,
            &CCalendarSubnavigationPane::Sig_weekChanged);
    connect(mp_views, &QStackedWidget::currentChanged, this,
            &CCalendarSubnavigationPane::doViewChanged);
    connect(this, &CCalendarSubnavigationPane::Sig_viewChanged, mp_miniMonth,
            &CAlmeryClient::doViewChanged);
    connect(mp_miniMonth, &CAlmeryClient::Sig_cellDoubleClicked, this,
            &CCalendarSubnavigationPane::doCellDoubleClicked);
    connect(this, &CCalendarSubnavigationPane::Sig_otherViewScrolled, mp_miniMonth,
            &CAlmeryClient::onOtherViewScrolled);
    connect(mp_miniMonth, &CAlmeryClient::Sig_autoPopulated, this,
            &CCalendarSubnavigationPane::doAutoPopulated);
    connect(this, &CCalendarSubnavigationPane::Sig_dateTimeSelectedFromCell, mp_miniMonth,
            &CAlmeryClient::doDateTimeSelectectedFromCell);
    connect(mp_miniMonth, &CAlmeryClient::Sig_silentDateChanged, this,
            &CCalendarSubnavigationPane::Sig_silentDateChanged);
    connect(this, &CCalendarSubnavigationPane::Sig_otherViewActivatedWithDate, mp_miniMonth,
            &CAlmeryClient::doActivatedWithDate);
    for (CSelectorLabel* label : {mp_monthLabel, mp_yearLabel})
        connect(label, &CSelectorLabel::Sig_doSelected, this,
                &CCalendarSubnavigationPane::doSelected);
}

// Equal limits fix the button: a text 40 pixels wide gives a width of 60, and the height stays as
// it is. A new text needs another call.
void CCalendarSubnavigationPane::fixTodayButtonSize()
{
    const QSize size(fontMetrics().horizontalAdvance(mp_todayButton->text()) + kTodayButtonPadding,
                     mp_todayButton->height());
    mp_todayButton->setMinimumSize(size);
    mp_todayButton->setMaximumSize(size);
}

// With the mark removed first, "Today(&T)" becomes "Today(T)": open is 5, close is 7, and three
// characters go. Only the first "(" and the first ")" are looked at; in the wrong order they stay.
QString CCalendarSubnavigationPane::todayText(const QString& translated)
{
    QString text = translated;
    text.remove('&');
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.indexOf(')');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return text;
}

// The mini month gets its model before setDate asks it for a week row. Listeners must already be
// connected, since today's date is announced here.
void CCalendarSubnavigationPane::setCalendarModel(CAbstractCalendarModel* model)
{
    mp_miniMonth->setupView(MiniMonthView, model);
    setDate(QDate::currentDate());
}

void CCalendarSubnavigationPane::showMonthAndYear()
{
    mp_monthLabel->setText(fontMetrics().elidedText(almery::longMonthName(m_date.month()),
                                                    Qt::ElideRight, kMonthLabelWidth));
    mp_yearLabel->setText(QString::number(m_date.year()));
}

// Both members are stored before anything is emitted, so a slot that calls date() or week() sees
// the new pair. A listener to both signals gets the date first, then the row.
void CCalendarSubnavigationPane::setDate(QDate date)
{
    m_date = date;
    m_week = mp_miniMonth->weekRowOf(date);
    showMonthAndYear();
    emit Sig_dateChanged(m_date);
    emit Sig_weekChanged(m_week);
}

// QDate::addMonths falls back to the last day of a shorter month: 31 January becomes 28 or 29
// February. The 31 is not remembered, so the next step keeps 28 or 29.
void CCalendarSubnavigationPane::doNextMonth()
{
    setDate(m_date.addMonths(1));
}

void CCalendarSubnavigationPane::doPrevMonth()
{
    setDate(m_date.addMonths(-1));
}

void CCalendarSubnavigationPane::onButtonClicked()
{
    setDate(QDate::currentDate());
}

// Unlike a month step, a pick falls back to the first of the month: on 31 March, picking April
// gives 1 April. The value must be a month from 1 to 12 or a valid year, because the fallback date
// is not checked again.
void CCalendarSubnavigationPane::doSelected(CSelectorLabel::SelectorType type, int value)
{
    QDate candidate;
    if (type == CSelectorLabel::MonthSelector) {
        candidate = QDate(m_date.year(), value, m_date.day());
        if (!candidate.isValid())
            candidate = QDate(m_date.year(), value, 1);
    } else {
        // Only 29 February can be missing from another year: going from 2024 to 2023 gives 1
        // February 2023.
        candidate = QDate(value, m_date.month(), m_date.day());
        if (!candidate.isValid())
            candidate = QDate(value, m_date.month(), 1);
    }
    setDate(candidate);
}

// Renaming a page can change its view kind, though upper or lower case makes no difference. The
// first match wins, so a name with both "week" and "day" counts as the week view. A name that
// matches nothing gives the list view.
GraphicViews CCalendarSubnavigationPane::viewOfCurrentPage() const
{
    const QWidget* page = mp_views ? mp_views->currentWidget() : nullptr;
    const QString name = page ? page->objectName().toLower() : QString();
    if (name == "list_view_page")
        return ListView;
    if (name.contains("month"))
        return MonthView;
    if (name.contains("week"))
        return WeekView;
    if (name.contains("day"))
        return DayView;
    return ListView;
}

void CCalendarSubnavigationPane::doViewChanged()
{
    emit Sig_viewChanged(viewOfCurrentPage());
}

void CCalendarSubnavigationPane::doCellDoubleClicked(QDateTime dt)
{
    emit Sig_viewRequested(dt, DayView);
}

// Calling setDate here would send the date back to the mini month that reported it, and on to the
// large views. Only the stored date and the labels follow.
void CCalendarSubnavigationPane::doAutoPopulated(QDateTime dt)
{
    m_date = dt.date();
    showMonthAndYear();
}
