#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {

class CustomCalendarWidget;

/// The form of the date field's month pop-up: a framed month calendar above a "Today" button.
class Ui_CalendarSelectorUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* frame = nullptr;
    QGridLayout* frameLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* calendarRow = nullptr;
    CustomCalendarWidget* calendar = nullptr;
    QHBoxLayout* todayRow = nullptr;
    QPushButton* todayButton = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CalendarSelectorUI : public Ui_CalendarSelectorUI
{
};
} // namespace Ui

} // namespace harvane
