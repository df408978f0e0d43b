#pragma once

#include "harvane/widgets/customcalendarui.h"

#include <QDate>
#include <QHash>
#include <QWidget>

class QPushButton;

namespace harvane {

/// The small month calendar of the date field's pop-up: Monday-first weeks with ISO week
/// numbers. Clicking a day of the shown month emits its date. The style sheet draws the buttons
/// from their `themeRole`, `inMonth`, `currentDate` and `hasActions` states.
class CustomCalendarWidget : public QWidget, public Ui::CustomCalendarUI
{
    Q_OBJECT

public:
    explicit CustomCalendarWidget(QWidget* parent = nullptr);
    ~CustomCalendarWidget() override;

    /// Makes `d` the shown date, writes the month label and lays the month out.
    void showMonth(QDate d);
    /// The text of a date as the date field shows it.
    static QString dateText(QDate d);

    QDate shownDate;
    int firstDayOfWeek = 1;
    QList<QPushButton*> dayButtons;
    QList<QPushButton*> dayNameButtons;
    QHash<int, QDate> cellDates;

signals:
    void Sig_dateSelected(QDate d);
    /// Declared for the widget's users; the widget never emits it.
    void Sig_getnewMonth(QDate d);

public slots:
    void goNextM();
    void goPrevM();
    void refreshView();
    void refreshDayState(QDate d);
    void clearAll();
    void selected(QPushButton* b);

private:
    void fill(const QDate& d);
    void connectShownDays();
    void writeWeekNumbers();
    void writeDayNames();
};

} // namespace harvane
