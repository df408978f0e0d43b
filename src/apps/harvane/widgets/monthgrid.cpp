#include "harvane/widgets/monthgrid.h"

#include "harvane/base/util.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace harvane {

int weekdayColumn(int weekday, int firstDayOfWeek)
{
    if (firstDayOfWeek < 1 || firstDayOfWeek > kWeekDays)
        return 0;
    return (weekday - firstDayOfWeek + kWeekDays) % kWeekDays;
}

QString monthLabelText(const QDate& date)
{
    if (QellUtil::currentLanguage().startsWith(QLatin1String("chi")))
        return QStringLiteral("%1 / %2").arg(date.year()).arg(date.month());
    return QellUtil::longMonthName(date.month()) + u' ' + QString::number(date.year());
}

MonthGrid monthGrid(const QDate& date, int firstDayOfWeek)
{
    MonthGrid grid;
    grid.first = QDate(date.year(), date.month(), 1);
    grid.last = QDate(date.year(), date.month(), date.daysInMonth());
    grid.firstCell = weekdayColumn(grid.first.dayOfWeek(), firstDayOfWeek);
    for (int cell = 0; cell < kMonthGridCells; ++cell)
        grid.dates[std::size_t(cell)] = grid.first.addDays(cell - grid.firstCell);
    return grid;
}

void setStyleState(QWidget* widget, const char* name, const QString& value)
{
    QStyle* style = QApplication::style();
    style->unpolish(widget);
    widget->setProperty(name, value);
    style->polish(widget);
}

void fillDayButton(QPushButton* button, const QDate& date, bool inMonth, bool marked)
{
    QStyle* style = QApplication::style();
    style->unpolish(button);
    button->setText(QString::number(date.day()));
    button->setProperty("inMonth", stateText(inMonth));
    button->setProperty("currentDate", stateText(inMonth && date == QDate::currentDate()));
    button->setProperty("hasActions", marked ? QStringLiteral("1") : QStringLiteral("0"));
    style->polish(button);
}

} // namespace harvane
