#include "harvane/widgets/customcalendarwidget.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendarcontainer.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/widgets/calendarday.h"
#include "harvane/widgets/monthgrid.h"
#include "harvane/widgets/monthlabel.h"

namespace harvane {
namespace {

bool isChinese()
{
    return QellUtil::currentLanguage().startsWith(QLatin1String("chi"));
}

} // namespace

CustomCalendarWidget::CustomCalendarWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    for (CalendarDay* day : d)
        dayButtons.append(day);
    dayNameButtons = dn;
    firstDayOfWeek = 1;
    shownDate = QDate::currentDate();

    connect(prev, &QPushButton::clicked, this, &CustomCalendarWidget::goPrevM);
    connect(next, &QPushButton::clicked, this, &CustomCalendarWidget::goNextM);
    QellMainWindow* window = QellUtil::mainWindow();
    if (QellCalendarContainer* container = window ? window->calendarContainer() : nullptr) {
        connect(container, &QellCalendarContainer::Sig_refreshView, this,
                &CustomCalendarWidget::refreshView);
        connect(container, &QellCalendarContainer::Sig_ClearAll, this,
                &CustomCalendarWidget::clearAll);
    }
}

CustomCalendarWidget::~CustomCalendarWidget()
{
    dayButtons.clear();
    dayNameButtons.clear();
    cellDates.clear();
}

void CustomCalendarWidget::showMonth(QDate d)
{
    if (!d.isValid())
        return;
    shownDate = d;
    monthName->setElidedText(monthLabelText(d));
    fill(d);
}

QString CustomCalendarWidget::dateText(QDate d)
{
    if (isChinese()) {
        return QStringLiteral("%1/%2/%3(%4)")
            .arg(d.year())
            .arg(d.month())
            .arg(d.day())
            .arg(QellUtil::shortDayName(d.dayOfWeek()));
    }
    return QellUtil::formatDate(QellUtil::shortDayName(d.dayOfWeek()),
                                QellUtil::shortMonthName(d.month()), QString::number(d.day()),
                                QString::number(d.year()));
}

void CustomCalendarWidget::fill(const QDate& d)
{
    cellDates.clear();
    const MonthGrid grid = monthGrid(d, firstDayOfWeek);
    fillMonthButtons(dayButtons, grid, [](const QDate&) { return false; });
    for (int cell = 0; cell < kMonthGridCells; ++cell)
        cellDates.insert(cell, grid.dates[std::size_t(cell)]);
    connectShownDays();
    writeWeekNumbers();
    writeDayNames();
}

void CustomCalendarWidget::connectShownDays()
{
    for (QPushButton* button : std::as_const(dayButtons)) {
        auto* day = static_cast<CalendarDay*>(button);
        disconnect(day, &CalendarDay::Sig_wasClicked, this, &CustomCalendarWidget::selected);
        if (day->property("inMonth").toString().trimmed() == QLatin1String("true"))
            connect(day, &CalendarDay::Sig_wasClicked, this, &CustomCalendarWidget::selected);
    }
}

void CustomCalendarWidget::writeWeekNumbers()
{
    for (int row = 0; row < wd.size(); ++row) {
        const QDate lastOfRow = cellDates.value(row * kWeekDays + kWeekDays - 1);
        wd[row]->setText(QString::number(lastOfRow.weekNumber()));
    }
}

void CustomCalendarWidget::writeDayNames()
{
    for (int weekday = 1; weekday <= kWeekDays; ++weekday) {
        const int column = weekdayColumn(weekday, firstDayOfWeek);
        dayNameButtons[column]->setText(QellUtil::dayLetter(weekday));
    }
}

void CustomCalendarWidget::goNextM()
{
    showMonth(shownDate.addMonths(1));
}

void CustomCalendarWidget::goPrevM()
{
    showMonth(shownDate.addMonths(-1));
}

void CustomCalendarWidget::refreshView() {}

void CustomCalendarWidget::refreshDayState(QDate d)
{
    for (int cell = 0; cell < kMonthGridCells; ++cell) {
        if (cellDates.value(cell) == d) {
            setStyleState(dayButtons[cell], "hasActions", QStringLiteral("1"));
            return;
        }
    }
}

void CustomCalendarWidget::clearAll()
{
    fill(shownDate);
}

void CustomCalendarWidget::selected(QPushButton* b)
{
    if (!b)
        return;
    emit Sig_dateSelected(QDate(shownDate.year(), shownDate.month(), b->text().toInt()));
}

} // namespace harvane
