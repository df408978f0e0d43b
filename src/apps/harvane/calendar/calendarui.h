#pragma once

class QGridLayout;
class QWidget;

namespace harvane {

class MyCalendar;

/// The form of the calendar box: one month widget.
class Ui_CalendarUI
{
public:
    QGridLayout* gridLayout = nullptr;
    MyCalendar* almery = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CalendarUI : public Ui_CalendarUI
{
};
} // namespace Ui

} // namespace harvane
