#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

class QPushButton;
class QWidget;

namespace harvane {

/// The launcher's month grids: six weeks of seven days, the first day of the month in row 0.
inline constexpr int kMonthGridCells = 42;
inline constexpr int kWeekDays = 7;

/// The dates of one month's grid.
struct MonthGrid
{
    QDate first;       ///< The 1st of the month.
    QDate last;        ///< Its last day.
    int firstCell = 0; ///< The cell of the 1st.
    std::array<QDate, kMonthGridCells> dates;

    bool isInMonth(int cell) const { return cell >= firstCell && cell < firstCell + last.day(); }
};

/// The column of a weekday (1 = Monday ... 7 = Sunday); every weekday is column 0 when
/// `firstDayOfWeek` lies outside 1 ... 7.
int weekdayColumn(int weekday, int firstDayOfWeek);

/// The grid of `date`'s month, each cell one day after the one before.
MonthGrid monthGrid(const QDate& date, int firstDayOfWeek);

/// The month label of both month calendars: "2010 / 3" in the Chinese languages, else the
/// month's full name and the year, "March 2010".
QString monthLabelText(const QDate& date);

/// Sets a state property that the style sheet selects on, bracketed by the application style's
/// unpolish and polish so that the sheet applies it at once.
void setStyleState(QWidget* widget, const char* name, const QString& value);

/// The day buttons' texts and `inMonth` and `currentDate` states for a grid; `hasActions` is set
/// through `hasActions(date)` for the days of the month and "0" for the others. Today counts as
/// current only inside the month.
template<typename HasActions>
void fillMonthButtons(const QList<QPushButton*>& buttons, const MonthGrid& grid,
                      HasActions hasActions);

/// One day button's text and states, each change bracketed by unpolish and polish.
void fillDayButton(QPushButton* button, const QDate& date, bool inMonth, bool marked);

template<typename HasActions>
void fillMonthButtons(const QList<QPushButton*>& buttons, const MonthGrid& grid,
                      HasActions hasActions)
{
    for (int cell = 0; cell < kMonthGridCells && cell < buttons.size(); ++cell) {
        const bool inMonth = grid.isInMonth(cell);
        const QDate& date = grid.dates[std::size_t(cell)];
        fillDayButton(buttons[cell], date, inMonth, inMonth && hasActions(date));
    }
}

/// The "true" and "false" of the style sheet's states.
inline QString stateText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace harvane
